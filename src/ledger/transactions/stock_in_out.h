#pragma once

#include "ledger/transactions/acct_bala_adjust.h"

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

// Bonds into and out of a government-bonds account: 20 and 21.
class TNMarketBondIn : public TStockIn {
 public:
  explicit TNMarketBondIn(int table_kind = kLiveTables);
  void Clear() override;
};
class TNMarketBondOut : public TStockOut {
 public:
  explicit TNMarketBondOut(int table_kind = kLiveTables);
  void Clear() override;
};

// Fund units in and out: 27 and 28.
class TFundIn : public TStockIn {
 public:
  explicit TFundIn(int table_kind = kLiveTables);
  void Clear() override;
};
class TFundOut : public TStockOut {
 public:
  explicit TFundOut(int table_kind = kLiveTables);
  void Clear() override;
};

// Standard gold in and out: 53 and 54; the object is the book's gold.
class TGoldIn : public TStockIn {
 public:
  explicit TGoldIn(int table_kind = kLiveTables);
  void Clear() override;
};
class TGoldOut : public TStockOut {
 public:
  explicit TGoldOut(int table_kind = kLiveTables);
  void Clear() override;
};

// The standard-gold object of the open book (created on first use); -1
// when it cannot be had.
int BookGoldObjectID();

}  // namespace quillo
