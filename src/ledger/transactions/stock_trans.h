#pragma once

#include "ledger/transactions/kind_code.h"
#include "ledger/transactions/std_transaction.h"

namespace quillo {

// A trade of a security in a securities account, with its cash side in a
// cash account (0: the securities account's own cash account). The kind
// code gives the signs: SetQuantity and SetAmount take positive values.
// Saving and deleting recalculate the holding.
class TStockTrans : public TStdTransaction {
 public:
  explicit TStockTrans(int table_kind = kLiveTables);
  void Clear() override;

  // The securities account; its currency becomes the trade's.
  void SetAccount(int acct_id);
  int GetAccount() const { return secu_acct_; }
  void SetCashAccount(int acct_id) { cash_acct_ = acct_id; }
  int GetCashAccount() const { return cash_acct_; }
  void SetSecurity(int security_id) { security_ = security_id; }
  int GetSecurity() const { return security_; }
  void SetCurrency(int currency) { currency_ = currency; }
  int GetCurrency() const { return currency_; }
  void SetQuantity(Currency quantity);
  void SetAmount(Currency amount);
  Currency GetQuantity() const { return Abs(quantity_); }
  Currency GetAmount() const { return Abs(amount_); }
  Currency GetCost() const { return cost_; }

 protected:
  bool LoadRow(int id) override;
  bool SaveTransaction() override { return SaveTrade(); }
  bool DeleteTransaction() override;
  // The trade part of every kind's save, once the kind has built its lines:
  // the security line's money value, the summary, the base save and the
  // holding recalculation.
  bool SaveTrade();
  // The account that takes the cash line: the cash account, else the
  // securities account's own cash account, else the securities account.
  int CashLineAccount();
  // The trade kinds' common check.
  bool HasSecurityKeys() const;
  // Loads the cash side (cash account, amount, currency) of a trade that
  // has one.
  void LoadCashSide();

  Currency cost_;
  int currency_ = 0;
  Currency quantity_;
  int security_ = 0;
  Currency amount_;
  int secu_acct_ = 0;
  int cash_acct_ = 0;
};

// A purchase: the security line (units in, cost = money paid) and the cash
// line (money out).
class TBuy : public TStockTrans {
 public:
  explicit TBuy(int table_kind = kLiveTables);

 protected:
  bool LoadRow(int id) override;
  bool SaveTransaction() override;
};

// A sale: the security line (units out), the cash line and the two profit
// lines, whose costs and profit the holding recalculation fills in.
class TSell : public TStockTrans {
 public:
  explicit TSell(int table_kind = kLiveTables);

 protected:
  bool LoadRow(int id) override;
  bool SaveTransaction() override;
};

// Bonus shares: units in without cost.
class TStockDivid : public TStockTrans {
 public:
  explicit TStockDivid(int table_kind = kLiveTables);
  void Clear() override;

 protected:
  bool SaveTransaction() override;
};

// Interest or a cash dividend of a security; with the reduces-cost flag it
// lowers the holding's cost instead of being income.
class TStockInterest : public TStockTrans {
 public:
  explicit TStockInterest(int table_kind = kLiveTables);
  void Clear() override;
  void SetReducesCost(bool reduces_cost) { reduces_cost_ = reduces_cost; }
  bool ReducesCost() const { return reduces_cost_; }

 protected:
  bool LoadRow(int id) override;
  bool SaveTransaction() override;

 private:
  bool reduces_cost_ = false;
};

// Purchases: of shares (13), of allotted shares (16), of new issues (17), of
// fund units (29), of government bonds (22).
class TStockBuy : public TKindCode<TBuy, 13> {
 public:
  using TKindCode::TKindCode;
};
class TStockQuota : public TKindCode<TBuy, 16> {
 public:
  using TKindCode::TKindCode;
};
class TStockBuyNew : public TKindCode<TBuy, 17> {
 public:
  using TKindCode::TKindCode;
};
class TFundBuy : public TKindCode<TBuy, 29> {
 public:
  using TKindCode::TKindCode;
};
class TNMarketBondBuy : public TKindCode<TBuy, 22> {
 public:
  using TKindCode::TKindCode;
};

// Sales: of shares (14), bonds maturing in a securities account (19), fund
// units (30), government bonds sold (23), matured (24) or cashed early (25).
class TStockSell : public TKindCode<TSell, 14> {
 public:
  using TKindCode::TKindCode;
};
class TStockBondMature : public TKindCode<TSell, 19> {
 public:
  using TKindCode::TKindCode;
};
class TFundSell : public TKindCode<TSell, 30> {
 public:
  using TKindCode::TKindCode;
};
class TNMarketBondSell : public TKindCode<TSell, 23> {
 public:
  using TKindCode::TKindCode;
};
class TNMarketBondMature : public TKindCode<TSell, 24> {
 public:
  using TKindCode::TKindCode;
};
class TNMarketBondCashAhead : public TKindCode<TSell, 25> {
 public:
  using TKindCode::TKindCode;
};

// Interest of fund units (31) and of government bonds (26).
class TFundInterest : public TKindCode<TStockInterest, 31> {
 public:
  using TKindCode::TKindCode;
};
class TNMarketBondInterest : public TKindCode<TStockInterest, 26> {
 public:
  using TKindCode::TKindCode;
};

// Fund dividends reinvested as units (32): the trade's own lines as they
// are, saved and recalculated like any trade.
class TFundReInvest : public TKindCode<TStockTrans, 32> {
 public:
  using TKindCode::TKindCode;
};

// Standard gold bought (55) and sold (56); the security is the book's gold.
class TGoldBuy : public TKindCode<TBuy, 55> {
 public:
  explicit TGoldBuy(int table_kind = kLiveTables);
  void Clear() override;
};
class TGoldSell : public TKindCode<TSell, 56> {
 public:
  explicit TGoldSell(int table_kind = kLiveTables);
  void Clear() override;
};

}  // namespace quillo
