#pragma once

#include "ledger/accounts/std_acct.h"
#include "platform/currency.h"

namespace quillo {

// A credit-card account with its credit limit (TBCreditCardAcct).
class TCreditCardAcct : public TStdAcct {
 public:
  TCreditCardAcct();
  void Clear() override;

  Currency Limited;

 protected:
  bool LoadOwnRows() override;
  bool SaveOwnRows() override;
  bool DeleteOwnRows() override;
};

}  // namespace quillo
