#pragma once

#include <cstdint>

#include "ledger/transactions/kind_code.h"
#include "ledger/transactions/std_transaction.h"

namespace quillo {

// A balance adjustment: one line that adds to (Direction +1) or takes from
// (-1) one account's holding of one transaction object.
class TAcctBalaAdjust : public TStdTransaction {
 public:
  explicit TAcctBalaAdjust(int table_kind = kLiveTables);
  void Clear() override;

  // `amount` is positive; the direction gives its sign.
  virtual void SetAmount(Currency amount) { amount_ = Signed(amount); }
  virtual Currency GetAmount() const { return Abs(amount_); }
  virtual void SetCost(Currency cost) { cost_ = Signed(cost); }
  virtual Currency GetCost() const { return Abs(cost_); }
  virtual void SetAccount(int acct_id) { account_ = acct_id; }
  int GetAccount() const { return account_; }
  void SetTransObject(int object_id) { trans_object_ = object_id; }
  int GetTransObject() const { return trans_object_; }
  // +1 or -1; the amount takes the sign (the cost keeps its own).
  void SetDirection(int direction);
  int Direction() const { return direction_; }

 protected:
  bool LoadRow(int id) override;
  bool SaveTransaction() override;
  Currency Signed(Currency value) const { return direction_ < 0 ? -value : value; }
  // The save and delete of shares moved in or out: the adjustment's own,
  // then the holding recalculation.
  bool SaveShareMove();
  bool DeleteShareMove();

  int account_ = 0;
  Currency amount_;
  Currency cost_;
  std::int8_t direction_ = 1;
  int trans_object_ = 0;
};

// The balance adjustment of a money account: TransType 0.
class TCashAdjust : public TAcctBalaAdjust {
 public:
  explicit TCashAdjust(int table_kind = kLiveTables);
  void Clear() override;
};

// The balance adjustment of a loan.
class TDebtAdjust : public TKindCode<TCashAdjust, 51> {
 public:
  using TKindCode::TKindCode;
};

// Household goods in or out.
class TPracInOut : public TKindCode<TAcctBalaAdjust, 41> {
 public:
  using TKindCode::TKindCode;
};

// An asset's value raised, and lowered.
class TAssetIncrement : public TKindCode<TAcctBalaAdjust, 44> {
 public:
  using TKindCode::TKindCode;
};
class TAssetDevaluate : public TKindCode<TAssetIncrement, 45> {
 public:
  using TKindCode::TKindCode;
};

// Money into and out of an insurance account.
class TInsureBalaIn : public TKindCode<TAcctBalaAdjust, 49> {
 public:
  using TKindCode::TKindCode;
};
class TInsureBalaOut : public TKindCode<TInsureBalaIn, 50> {
 public:
  using TKindCode::TKindCode;
};

}  // namespace quillo
