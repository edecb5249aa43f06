#pragma once

#include <string>

#include "ledger/accounts/std_acct.h"

namespace quillo {

// A securities account with its two exchange account codes and its market
// kind (TBSecurityAcct). The market kind fixes the account's currency.
class TSecurityAcct : public TStdAcct {
 public:
  TSecurityAcct();
  void Clear() override;

  const int Code2Limit = 20;
  const int Code1Limit = 20;

  // Market kind 1..5: 1 is in currency 1, 2 and 5 in currency 2, 3 and 4 in
  // currency 3; another value leaves CurrType as it is.
  void SetSecuAcctType(int kind);

  int SecuAcctType = 1;
  std::string code1;
  std::string code2;

 protected:
  bool LoadOwnRows() override;
  bool SaveOwnRows() override;
  bool DeleteOwnRows() override;
};

}  // namespace quillo
