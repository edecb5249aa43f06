#pragma once

#include "ledger/transactions/acct_bala_adjust.h"
#include "ledger/transactions/kind_code.h"

namespace quillo {

// Shares moved into a securities account (TransType 11): the amount counts
// units, the cost is money. Saving and deleting recalculate the holding.
class TStockIn : public TAcctBalaAdjust {
 public:
  explicit TStockIn(int table_kind = kLiveTables);
  void Clear() override;
  void SetSecurity(int security_id) { SetTransObject(security_id); }
  int GetSecurity() const { return GetTransObject(); }

 protected:
  bool SaveTransaction() override { return SaveShareMove(); }
  bool DeleteTransaction() override { return DeleteShareMove(); }
};

// Shares moved out (TransType 12): their cost comes from the holding.
class TStockOut : public TAcctBalaAdjust {
 public:
  explicit TStockOut(int table_kind = kLiveTables);
  void Clear() override;
  void SetSecurity(int security_id) { SetTransObject(security_id); }
  int GetSecurity() const { return GetTransObject(); }

 protected:
  bool SaveTransaction() override;
  bool DeleteTransaction() override { return DeleteShareMove(); }
};

// Bonds into and out of a government-bonds account; fund units in and out.
class TNMarketBondIn : public TKindCode<TStockIn, 20> {
 public:
  using TKindCode::TKindCode;
};

class TNMarketBondOut : public TKindCode<TStockOut, 21> {
 public:
  using TKindCode::TKindCode;
};

class TFundIn : public TKindCode<TStockIn, 27> {
 public:
  using TKindCode::TKindCode;
};

class TFundOut : public TKindCode<TStockOut, 28> {
 public:
  using TKindCode::TKindCode;
};

// Standard gold in and out: 53 and 54; the object is the book's gold.
class TGoldIn : public TKindCode<TStockIn, 53> {
 public:
  explicit TGoldIn(int table_kind = kLiveTables);
  void Clear() override;
};
class TGoldOut : public TKindCode<TStockOut, 54> {
 public:
  explicit TGoldOut(int table_kind = kLiveTables);
  void Clear() override;
};

// The standard-gold object of the open book (created on first use); -1
// when it cannot be had.
int BookGoldObjectID();

}  // namespace quillo
