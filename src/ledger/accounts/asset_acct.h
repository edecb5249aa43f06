#pragma once

#include <string>

#include "ledger/accounts/std_acct.h"
#include "platform/currency.h"

namespace quillo {

// An asset account with its asset data (TBAssetAcct).
class TAssetAcct : public TStdAcct {
 public:
  TAssetAcct();
  void Clear() override;

  std::string AssetName;
  Currency AssetValue;
  int AssetCalueCurrency = 0;  // currency of the value
  int AssetType = 0;
  int DebtAcctID = 0;  // the loan that financed the asset

 protected:
  bool LoadOwnRows() override;
  bool SaveOwnRows() override;
  bool DeleteOwnRows() override;
};

}  // namespace quillo
