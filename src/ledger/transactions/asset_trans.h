#pragma once

#include "ledger/transactions/kind_code.h"

namespace quillo {

// Household goods bought (39) and sold (40), money put into an asset (42)
// and taken out of it (43). The lines are saved and loaded as the list
// holds them.
class TPracAssetBuy : public TKindCode<TStdTransaction, 39> {
 public:
  using TKindCode::TKindCode;
};
class TPracAssetSell : public TKindCode<TPracAssetBuy, 40> {
 public:
  using TKindCode::TKindCode;
};
class TAssetInvest : public TKindCode<TStdTransaction, 42> {
 public:
  using TKindCode::TKindCode;
};
class TAssetEncash : public TKindCode<TStdTransaction, 43> {
 public:
  using TKindCode::TKindCode;
};

}  // namespace quillo
