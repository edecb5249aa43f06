#pragma once

#include "ledger/transactions/std_transaction.h"

namespace quillo {

// A reconciliation of an account's balance (TransType 7): one line, or,
// booked as income or expense, the account line and its counter line under
// the balance-adjustment categories (6 income, 7 expense).
class TReconcile : public TStdTransaction {
 public:
  explicit TReconcile(int table_kind = kLiveTables);
  void Clear() override;

  // Signed: the change of the account.
  void SetAmount(Currency amount) { amount_ = amount; }
  Currency GetAmount() const { return amount_; }
  void SetAccount(int acct_id) { account_ = acct_id; }
  int GetAccount() const { return account_; }
  void SetTransObject(int object_id) { trans_object_ = object_id; }
  int GetTransObject() const { return trans_object_; }
  void SetAsIncExp(bool as_inc_exp) { as_inc_exp_ = as_inc_exp; }
  bool AsIncExp() const { return as_inc_exp_; }

 protected:
  bool LoadRow(int id) override;
  bool SaveTransaction() override;

 private:
  Currency amount_;
  bool as_inc_exp_ = false;
  int account_ = 0;
  int trans_object_ = 0;
};

}  // namespace quillo
