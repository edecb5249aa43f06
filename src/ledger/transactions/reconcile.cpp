/*
 * Records a balance correction for one account. By default it saves one line that changes the
 * account by the signed amount. When the correction is booked as income or expense, it saves the
 * account line plus a -1 counter line under category 6 or 7. LoadRow resets the flag, so a
 * reloaded reconciliation saves as one line unless the flag is set again.
 */
#include "ledger/transactions/reconcile.h"

#include "book/err_process.h"

namespace quillo {
namespace {

constexpr int kAdjustIncomeCategory = 6;
constexpr int kAdjustExpenseCategory = 7;

}  // namespace

TReconcile::TReconcile(int table_kind) : TStdTransaction(table_kind) {
  TReconcile::Clear();
}

void TReconcile::Clear() {
  TStdTransaction::Clear();
  account_ = trans_object_ = 0;
  amount_ = Currency();
  as_inc_exp_ = false;
  Category.TransType = 7;
}

bool TReconcile::LoadRow(int id) {
  if (!TStdTransaction::LoadRow(id)) return false;
  if (Statements.Count() > 0) {
    const TStatement line = Statements.Get(0);
    account_ = line.AcctID;
    trans_object_ = line.TransObjectID;
    amount_ = line.Amount;
  }
  as_inc_exp_ = false;
  return true;
}

bool TReconcile::SaveTransaction() {
  if (amount_ == Currency() || account_ == 0 || trans_object_ == 0) {
    TErrProcess::ReportError("账户、交易对象信息不足,或调整额为0均不可保存成功。");
    return false;
  }
  Statements.Clear();
  if (as_inc_exp_) {
    // A positive adjustment becomes income (type 1, category 6) and a negative one expense (type
    // 2, category 7). Zero never reaches this point, because the check above rejects it.
    const bool income = amount_ > Currency();
    Category.CategoryID = income ? kAdjustIncomeCategory : kAdjustExpenseCategory;
    Category.TransType = income ? 1 : 2;
    Statements.Add({0, account_, Category.CategoryID, trans_object_, amount_, {}, {}, {}});
    Statements.Add({0, -1, Category.CategoryID, trans_object_, -amount_, {}, {}, {}});
  } else {
    Category.CategoryID = 0;
    Statements.Add({0, account_, 0, trans_object_, amount_, {}, {}, {}});
  }
  SetSummary(account_, 0, trans_object_, 0, amount_, Currency());
  return TStdTransaction::SaveTransaction();
}

}  // namespace quillo
