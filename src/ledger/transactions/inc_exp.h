#pragma once

#include "ledger/transactions/std_transaction.h"

namespace quillo {

// Income (TransType 1) or expense (2): the account line and the counter
// line (-1, or minus a counter code) of one category. The category decides
// the kind: SetCategory takes the category's CType as TransType.
class TIncExp : public TStdTransaction {
 public:
  explicit TIncExp(int table_kind = kLiveTables);
  void Clear() override;

  // Nothing changes when the category does not exist.
  virtual void SetCategory(int category_id);
  virtual int GetCategory() const { return Category.CategoryID; }
  // `amount` is positive; income keeps it, every other kind stores it
  // negated. Set the category first.
  virtual void SetAmount(Currency amount);
  virtual Currency GetAmount() const;
  // Takes the account's currency; nothing changes when it does not exist.
  void SetAccount(int acct_id);
  int GetAccount() const { return account_; }
  int GetCurrency() const { return currency_; }
  int CounterCode() const { return counter_code_; }

 protected:
  bool LoadRow(int id) override;
  bool SaveTransaction() override;
  bool IsIncome() const;

 private:
  Currency amount_;
  int account_ = 0;
  int currency_ = 0;
  int counter_code_ = 0;
};

// Income from household goods: TransType 57, category 42.
class TPracInc : public TIncExp {
 public:
  explicit TPracInc(int table_kind = kLiveTables);
  void Clear() override;
};

// An investment fee: TransType 52.
class TInvestFee : public TIncExp {
 public:
  explicit TInvestFee(int table_kind = kLiveTables);
  void Clear() override;
};

}  // namespace quillo
