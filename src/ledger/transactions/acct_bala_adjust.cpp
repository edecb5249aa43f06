/*
 * TAcctBalaAdjust keeps one statement line in its own fields. LoadRow copies them from the first
 * loaded line, and SaveTransaction rebuilds the line list from them before the base save. The
 * amount is held signed by direction_, so callers set and read positive values.
 */
#include "ledger/transactions/acct_bala_adjust.h"

#include "book/err_process.h"

namespace quillo {

TAcctBalaAdjust::TAcctBalaAdjust(int table_kind) : TStdTransaction(table_kind) {
  TAcctBalaAdjust::Clear();
}

void TAcctBalaAdjust::Clear() {
  TStdTransaction::Clear();
  account_ = trans_object_ = 0;
  amount_ = cost_ = Currency();
  // A reused object starts adding, whatever the row it held last; the kinds
  // that take away set their own direction.
  direction_ = 1;
}

void TAcctBalaAdjust::SetDirection(int direction) {
  // Any negative value gives -1, zero or positive gives +1. An amount of 5 becomes -5 under -1.
  direction_ = direction < 0 ? -1 : 1;
  amount_ = Signed(Abs(amount_));
}

bool TAcctBalaAdjust::LoadRow(int id) {
  if (!TStdTransaction::LoadRow(id)) return false;
  if (Statements.Count() > 0) {
    const TStatement line = Statements.Get(0);
    // A zero or negative first amount loads as direction -1.
    direction_ = line.Amount > Currency() ? 1 : -1;
    account_ = line.AcctID;
    trans_object_ = line.TransObjectID;
    amount_ = line.Amount;
    cost_ = line.Cost;
  }
  return true;
}

bool TAcctBalaAdjust::SaveTransaction() {
  // The fields must name an account and an object. Otherwise an error is reported and nothing is
  // saved.
  if (account_ == 0 || trans_object_ == 0) {
    TErrProcess::ReportError("账户、交易对象信息不足，或调整额为0均不可保存成功！");
    return false;
  }
  Statements.Clear();
  // Whatever lines the list held are replaced by this single line.
  Statements.Add({0, account_, 0, trans_object_, amount_, cost_, {}, {}});
  SetSummary(account_, 0, trans_object_, 0, amount_, Currency());
  Category.CategoryID = 0;
  return TStdTransaction::SaveTransaction();
}

TCashAdjust::TCashAdjust(int table_kind) : TAcctBalaAdjust(table_kind) {
  TCashAdjust::Clear();
}

void TCashAdjust::Clear() {
  TAcctBalaAdjust::Clear();
  Category.TransType = 0;
  // TCashAdjust always starts adding.
  SetDirection(+1);
}

}  // namespace quillo
