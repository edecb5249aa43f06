#pragma once

#include <string>

#include "ledger/master/std_trans_object.h"

namespace quillo {

// A security (TBSecurities): a transaction object of type 3 with its code,
// name, kind and currency.
class TSecuritiesObj : public TStdTransObject {
 public:
  TSecuritiesObj();
  void Clear() override;

  const int CodeLimit = 8;
  const int SecuNameLimit = 20;

  // SecuCode and SecuName joined by "|".
  virtual std::string DisplayName() const;
  // Whether a booked, planned or archived statement line or a price
  // reminder uses the security. A sum that cannot be read counts as in use.
  virtual bool InUse();

  int SecuType = 0;
  std::string SecuName;
  std::string SecuCode;
  int CurrType = 0;

 protected:
  bool LoadRow(int id) override;
  bool SaveRows() override;
  bool DeleteRows() override;
};

}  // namespace quillo
