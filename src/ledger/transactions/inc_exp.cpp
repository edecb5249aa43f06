/*
 * Builds income and expense transactions as two statement lines under one category: the account
 * line with the signed amount and a counter line with the opposite amount. The category's CType,
 * read by SetCategory, becomes TransType, and TransType decides the sign that SetAmount stores, so
 * the category must be set before the amount. LoadRow rebuilds the fields from the saved lines,
 * and SaveTransaction rebuilds the lines from the fields before the base class writes them.
 */
#include "ledger/transactions/inc_exp.h"

#include "book/err_process.h"
#include "ledger/transactions/account_currency.h"
#include "platform/format.h"

namespace quillo {

TIncExp::TIncExp(int table_kind) : TStdTransaction(table_kind) {
  TIncExp::Clear();
}

void TIncExp::Clear() {
  TStdTransaction::Clear();
  Category.CategoryID = 0;
  Category.TransType = 1;
  amount_ = Currency();
  account_ = currency_ = counter_code_ = 0;
}

// TransType 57 also counts as income, so TPracInc amounts keep their sign in the same way as kind
// 1.
bool TIncExp::IsIncome() const {
  return TransType() == 1 || TransType() == 57;
}

void TIncExp::SetCategory(int category_id) {
  TLfQuery& query = Query();
  if (!query.OpenSQL(Format("select CType from TBCategory where ID=%d", {category_id}))) return;
  if (query.RecordCount() > 0) {
    Category.CategoryID = category_id;
    Category.TransType = static_cast<std::uint8_t>(query.FieldByName("CType")->AsInteger());
  }
  query.Close();
}

void TIncExp::SetAmount(Currency amount) {
  // Example: an expense (TransType 2) of 50 is stored as -50, and GetAmount gives 50 back.
  // Changing the kind afterwards changes the sign that GetAmount returns.
  amount_ = IsIncome() ? amount : -amount;
}

Currency TIncExp::GetAmount() const {
  return IsIncome() ? amount_ : -amount_;
}

void TIncExp::SetAccount(int acct_id) {
  if (const std::optional<int> curr_type = AccountCurrType(acct_id)) {
    account_ = acct_id;
    currency_ = *curr_type;
  }
}

bool TIncExp::LoadRow(int id) {
  if (!TStdTransaction::LoadRow(id)) return false;
  if (Statements.Count() > 0) {
    const TStatement line = Statements.Get(0);
    // CategoryID is set directly first so that it still holds when the category row is gone; in
    // that case SetCategory leaves TransType as it was.
    Category.CategoryID = line.CategoryID;
    SetCategory(line.CategoryID);
    amount_ = line.Amount;
    account_ = line.AcctID;
    currency_ = line.TransObjectID;
  }
  if (Statements.Count() > 1) {
    const TStatement counter = Statements.Get(1);
    // Only a counter AcctID below -1 carries a code, because -1 is the plain counter line. An
    // AcctID of -5 gives counter code 5.
    if (counter.AcctID < -1) counter_code_ = -counter.AcctID;
  }
  return true;
}

bool TIncExp::SaveTransaction() {
  if (Category.CategoryID == 0 || account_ == 0 || currency_ == 0) {
    TErrProcess::ReportError("收支项目、账户、币种信息不足");
    return false;
  }
  // A positive counter code is stored negated as the counter line's AcctID, so code 5 gives -5. A
  // code of zero or less falls back to -1.
  const int counter = counter_code_ <= 0 ? -1 : -counter_code_;
  Statements.Clear();
  Statements.Add({0, account_, Category.CategoryID, currency_, amount_, {}, {}, {}});
  Statements.Add({0, counter, Category.CategoryID, currency_, -amount_, {}, {}, {}});
  // The summary's second account is the counter code only when that code is positive. Sum2 is
  // passed as it already stands.
  SetSummary(account_, counter_code_ > 0 ? counter_code_ : 0, currency_, 0, amount_, Sum2);
  return TStdTransaction::SaveTransaction();
}

TPracInc::TPracInc(int table_kind) : TIncExp(table_kind) {
  TPracInc::Clear();
}

void TPracInc::Clear() {
  TIncExp::Clear();
  Category.TransType = 57;
  Category.CategoryID = 42;
}

TInvestFee::TInvestFee(int table_kind) : TIncExp(table_kind) {
  TInvestFee::Clear();
}

void TInvestFee::Clear() {
  TIncExp::Clear();
  Category.TransType = 52;
}

}  // namespace quillo
