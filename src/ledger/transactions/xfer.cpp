/*
 * Implements transfers as two statement lines: the paying account's line with a negative amount
 * and the receiving account's line with a positive one. SetAmount signs both sides. LoadRow reads
 * the sides from the summary columns or, for the plan table, from the first two lines.
 * SaveTransaction rebuilds both lines and the summary before the base save. The currency-change
 * kind takes each side's currency from its account.
 */
#include "ledger/transactions/xfer.h"

#include "book/err_process.h"
#include "ledger/transactions/account_currency.h"
#include "platform/case_fold.h"

namespace quillo {

TXfer::TXfer(int table_kind) : TStdTransaction(table_kind) {
  TXfer::Clear();
}

void TXfer::Clear() {
  TStdTransaction::Clear();
  from_acct_ = to_acct_ = from_currency_ = to_currency_ = 0;
  from_amount_ = to_amount_ = Currency();
}

void TXfer::SetAmount(Currency amount) {
  from_amount_ = -amount;
  to_amount_ = amount;
}

void TXfer::SetCurrency(int currency) {
  from_currency_ = to_currency_ = currency;
}

Currency TXfer::GetAmount() const {
  // Uses the receiving side when it is positive, else the paying side negated; e.g. from -80 and
  // to 0 give 80.
  return to_amount_ > Currency() ? to_amount_ : -from_amount_;
}

bool TXfer::LoadRow(int id) {
  if (!TStdTransaction::LoadRow(id)) return false;
  // Plan-table rows, matched without letter case, are read from their lines; with fewer than two
  // lines the fields stay as they were.
  if (!SameText(TransTable(), "TBPLANTRANSACTION")) {
    from_acct_ = AcctNo1;
    to_acct_ = AcctNo2;
    from_currency_ = AssetID1;
    to_currency_ = AssetID2;
    from_amount_ = Sum1;
    to_amount_ = Sum2;
  } else if (Statements.Count() > 1) {
    const TStatement from = Statements.Get(0);
    const TStatement to = Statements.Get(1);
    from_acct_ = from.AcctID;
    from_currency_ = from.TransObjectID;
    from_amount_ = from.Amount;
    to_acct_ = to.AcctID;
    to_currency_ = to.TransObjectID;
    to_amount_ = to.Amount;
  }
  return true;
}

bool TXfer::SaveTransaction() {
  // Refused only when both accounts are zero; a transfer with one side set is saved.
  if (from_acct_ == 0 && to_acct_ == 0) {
    TErrProcess::ReportError("账户、币种信息不足");
    return false;
  }
  Statements.Clear();
  Statements.Add({0, from_acct_, 0, from_currency_, from_amount_, {}, {}, {}});
  Statements.Add({0, to_acct_, 0, to_currency_, to_amount_, {}, {}, {}});
  SetSummary(from_acct_, to_acct_, from_currency_, to_currency_, from_amount_, to_amount_);
  // Transfers are saved without a category.
  Category.CategoryID = 0;
  return TStdTransaction::SaveTransaction();
}

void TCurrChgXfer::SetToAcct(int acct_id) {
  TXfer::SetToAcct(acct_id);
  if (const std::optional<int> curr_type = AccountCurrType(acct_id)) to_currency_ = *curr_type;
}

void TCurrChgXfer::SetFromAcct(int acct_id) {
  TXfer::SetFromAcct(acct_id);
  if (const std::optional<int> curr_type = AccountCurrType(acct_id)) from_currency_ = *curr_type;
}

}  // namespace quillo
