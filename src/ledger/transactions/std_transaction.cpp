/*
 * Implements the load, save and delete shared by every transaction kind, against the transaction
 * table and statement table chosen by the table kind. A kind's SaveTransaction fills Statements
 * and the summary, then calls the base version. The base version writes the header row and
 * replaces every statement line. On the live tables only, it also takes the old lines out of the
 * balance cache and puts the new ones in. SaveRows and DeleteRows run this inside a balance
 * journal that is kept only on success. LoadTransaction reads TransType first so that CreateByType
 * can build the right kind before loading.
 */
#include "ledger/transactions/std_transaction.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <optional>

#include "book/engine_error.h"
#include "book/err_process.h"
#include "ledger/transactions/balance_journal.h"
#include "ledger/transactions/statement_text.h"
#include "platform/case_fold.h"
#include "platform/format.h"
#include "platform/text_helpers.h"

namespace quillo {
namespace {

struct TablePair {
  const char* transactions;
  const char* statements;
};

// An unknown kind gives nothing, and the constructor then leaves both table names empty.
std::optional<TablePair> TablesOfKind(int table_kind) {
  switch (table_kind) {
    case kLiveTables:
      return TablePair{"TBTransaction", "TBStatement"};
    case kOldTables:
      return TablePair{"TBOldTransaction", "TBOldStatement"};
    case kPlanTables:
      return TablePair{"TBPlanTransaction", "TBPlanStatement"};
    default:
      return std::nullopt;
  }
}

// A total fee keeps two decimals, halves to even, computed the way the
// desktop program does it: in floating point.
Currency RoundFee(Currency fee) {
  // Under the default round-to-nearest mode, 0.125 gives 12.5 cents, which rounds to 12 (0.12),
  // while 0.375 gives 37.5, which rounds to 38 (0.38). When the result cannot be held as Currency,
  // the unrounded fee is kept.
  const double cents = std::nearbyint(fee.ToDouble() * 100.0);
  return Currency::FromDouble(cents / 100.0).value_or(fee);
}

std::string PriceText(double price) {
  const std::optional<Currency> value = Currency::FromDouble(price);
  // Raising here instead of writing some other value lets the surrounding save roll back.
  if (!value) throw EngineError("price out of range");
  return StatementCurrencyText(*value);
}

int IntField(TLfQuery& query, const char* name) {
  return static_cast<int>(query.FieldByName(name)->AsInteger());
}

}  // namespace

TStdTransaction::TStdTransaction(int table_kind) {
  if (const std::optional<TablePair> tables = TablesOfKind(table_kind)) {
    trans_table_ = tables->transactions;
    statement_table_ = tables->statements;
  }
  Loaded = false;
  TStdTransaction::Clear();
}

TStdTransaction::~TStdTransaction() = default;

bool TStdTransaction::IsLiveTable() const {
  // Only the live statement table moves the balance cache. The name comparison ignores case.
  return SameText(statement_table_, "TBSTATEMENT");
}

void TStdTransaction::Clear() {
  TBaseObject::Clear();
  DescriptionLimit = 100;
  PersonID = 0;
  Description.clear();
  FIID.clear();
  SetTDate(DateOf(Now()));
  Commission = Currency();
  TotalFee = Currency();
  Price = 0.0;
  UpdateTimeSet = false;
  UpdateTime = 0.0;
  Sum1 = Currency();
  Sum2 = Currency();
  AcctNo1 = AcctNo2 = AssetID1 = AssetID2 = 0;
  // A new transaction has no lines.
  Statements.Clear();
}

void TStdTransaction::ClearForLoad() {
  // A reused object must not carry anything of the row it held before,
  // including what Clear leaves to the kinds.
  Clear();
  Category.CategoryID = 0;
  ItemID = 0;
}

void TStdTransaction::SetTDate(TDateTime date) {
  // A saved transaction ignores a change of less than a day. TDate 45000.0 stays when 45000.6 is
  // set, but becomes 45001.0 when 45001.0 is set.
  if (ID <= 0 || std::fabs(date - TDate) >= 1.0) TDate = date;
}

void TStdTransaction::SetUpdateTime(TDateTime time) {
  UpdateTime = time;
  UpdateTimeSet = true;
}

bool TStdTransaction::LoadForAccount(int id, int /*acct_id*/) {
  return Load(id);
}

bool TStdTransaction::LoadRow(int id) {
  // ID 0 never names a row.
  if (id == 0) return false;
  // Kept when reading fails part way, so the caller still knows the row.
  ID = id;
  TLfQuery& query = Query();
  if (!query.OpenSQL(Format("select * from %s where ID=%d", {trans_table_, id}))) return false;
  // A missing row is not a failure: ID goes back to 0 and the load reports success with nothing
  // read.
  if (query.RecordCount() == 0) {
    query.Close();
    ID = 0;
    return true;
  }
  const int category = IntField(query, "CategoryID");
  // A stored category of 0 or less leaves CategoryID as it already is.
  if (category > 0) Category.CategoryID = category;
  Price = query.FieldByName("Price")->AsCurrency().ToDouble();
  PersonID = IntField(query, "PersonID");
  Description = query.FieldByName("Description")->AsString();
  TotalFee = query.FieldByName("TotalFee")->AsCurrency();
  Commission = query.FieldByName("commission")->AsCurrency();
  TDate = query.FieldByName("TDate")->AsDateTime();
  ItemID = IntField(query, "ItemID");
  // UpdateTime is read from every transaction table except the plan table, compared without regard
  // to case.
  if (!SameText(trans_table_, "TBPLANTRANSACTION")) {
    UpdateTime = query.FieldByName("UpdateTime")->AsDateTime();
  }
  AcctNo1 = IntField(query, "AcctNo1");
  AcctNo2 = IntField(query, "AcctNo2");
  AssetID1 = IntField(query, "AssetID1");
  AssetID2 = IntField(query, "AssetID2");
  Sum1 = query.FieldByName("Sum1")->AsCurrency();
  Sum2 = query.FieldByName("Sum2")->AsCurrency();
  query.Close();
  if (!LoadStatements(id, Statements)) return false;
  return true;
}

bool TStdTransaction::LoadStatements(int id, TTransStatementList& list) {
  return ReadStatements(id, list, nullptr);
}

bool TStdTransaction::ReadStatements(int id, TTransStatementList& list, TDateTime* last_date) {
  if (id == 0) return false;
  TLfQuery& query = Query();
  // Lines come back in ID order. This keeps their saved order in the list and leaves last_date as
  // the TransDate of the line with the highest ID.
  if (!query.OpenSQL(
          Format("select * from %s where TransId=%d order by ID", {statement_table_, id})))
    return false;
  list.Clear();
  for (; !query.Eof(); query.Next()) {
    TStatement line;
    line.AcctID = IntField(query, "AcctID");
    line.CategoryID = IntField(query, "CategoryID");
    line.TransObjectID = IntField(query, "TransObjectID");
    line.Amount = query.FieldByName("Amount")->AsCurrency();
    line.Cost = query.FieldByName("Cost")->AsCurrency();
    line.Description = query.FieldByName("Description")->AsString();
    list.Add(line);
    if (last_date != nullptr) *last_date = query.FieldByName("TransDate")->AsDateTime();
  }
  query.Close();
  return true;
}

void TStdTransaction::SetSummary(int acct1, int acct2, int asset1, int asset2, Currency sum1,
                                 Currency sum2) {
  AcctNo1 = acct1;
  AcctNo2 = acct2;
  AssetID1 = asset1;
  AssetID2 = asset2;
  Sum1 = sum1;
  Sum2 = sum2;
}

void TStdTransaction::MustExec(const std::string& sql) {
  if (!Query().ExecSQL(sql)) throw EngineError("statement failed: " + sql);
}

bool TStdTransaction::SaveRows() {
  // The journal exists before the kind's save runs. Keep is reached only when the save returns
  // true, so a false return or a raised EngineError leaves the journal unkept.
  TBalanceJournal journal;
  if (!SaveTransaction()) return false;
  journal.Keep();
  return true;
}

bool TStdTransaction::DeleteRows() {
  TBalanceJournal journal;
  if (!DeleteTransaction()) return false;
  journal.Keep();
  return true;
}

bool TStdTransaction::SaveTransaction() {
  Description = SubStrGbk(Description, 1, DescriptionLimit);
  // A time set through SetUpdateTime wins; otherwise the save stamps the current time.
  const TDateTime update_time = UpdateTimeSet ? UpdateTime : Now();
  TotalFee = RoundFee(TotalFee);
  // The date is stored without a time of day. The header and every line get the same date text.
  TDate = DateOf(TDate);
  const bool live = IsLiveTable();
  const std::string date_text = StatementDateText(TDate);
  TLfQuery& query = Query();

  if (!query.OpenSQL(Format("select * from %s where ID=%d", {trans_table_, ID}))) return false;
  // ID 0 counts as a new transaction whatever the query returns.
  const bool exists = ID != 0 && query.RecordCount() > 0;
  query.Close();
  if (exists) {
    // The old lines leave the balances under the date they were booked
    // with: the last line's.
    TTransStatementList old_lines;
    // old_date starts as the new TDate, so that date is used when no old line is read; otherwise
    // it ends as the last line's TransDate.
    TDateTime old_date = TDate;
    if (!ReadStatements(ID, old_lines, &old_date)) return false;
    // CategoryID and the summary columns are left to the final update below, which both the new
    // path and the existing path run.
    MustExec(
        Format("Update %s set TransType=%d,Price=%s,PersonID=%d ,Description=\"%s\" ,FIID=\"%s\","
               "Commission=%s,TotalFee=%s ,TDate=\"%S\" ,UpdateTime=\"%S\"  where ID=%d",
               {trans_table_, static_cast<int>(Category.TransType), PriceText(Price), PersonID,
                DoubleQuotes(Description), DoubleQuotes(FIID), StatementCurrencyText(Commission),
                StatementCurrencyText(TotalFee), date_text, StatementDateText(update_time), ID}));
    if (live) {
      for (int i = 0; i < old_lines.Count(); ++i) {
        const TStatement line = old_lines.Get(i);
        AdjustTransBalance(line.AcctID, line.TransObjectID, -line.Amount, old_date);
      }
    }
  } else {
    // The new key is read back as the largest ID in the table after the insert. A failed insert
    // returns false before any line is written.
    const std::optional<int> key = InsertRow(
        Format("Insert into %s (TransType,Price,PersonID,Description,FIID,Commission,TotalFee,"
               "TDate,UpdateTime) values (%d,%s,%d,\"%s\",\"%s\",%s,%s,\"%s\",\"%s\")",
               {trans_table_, static_cast<int>(Category.TransType), PriceText(Price), PersonID,
                DoubleQuotes(Description), DoubleQuotes(FIID), StatementCurrencyText(Commission),
                StatementCurrencyText(TotalFee), date_text, StatementDateText(update_time)}),
        Format("select Max(ID) as MaxID from %s", {trans_table_}), "MaxID");
    if (!key) return false;
    ID = *key;
  }

  // Every old line is removed and the current list is written again in full, so a kind must have
  // its complete list in Statements before calling here.
  MustExec(Format("delete * from %s where TransId=%d", {statement_table_, ID}));
  for (int i = 0; i < Statements.Count(); ++i) {
    const TStatement line = Statements.Get(i);
    // A line with no description of its own takes the transaction's description.
    const std::string& description = line.Description.empty() ? Description : line.Description;
    MustExec(
        Format("Insert into %s (TransID,AcctID,CategoryID,TransObjectID,Amount,Cost,ESum,TransDate,"
               "Description) values(%d,%d,%d,%d,%s,%s,%s,\"%s\",\"%s\")",
               {statement_table_, ID, line.AcctID, line.CategoryID, line.TransObjectID,
                StatementCurrencyText(line.Amount), StatementCurrencyText(line.Cost),
                StatementCurrencyText(line.ESum), date_text, DoubleQuotes(description)}));
    // Each new line enters the balance cache under the new date, after the old lines left under
    // theirs, so a date change moves the amounts from one date to the other.
    if (live) AdjustTransBalance(line.AcctID, line.TransObjectID, line.Amount, TDate);
  }
  // The summary columns are written last, once the key of a new row is known.
  MustExec(
      Format("Update %s set CategoryID=%d,AcctNo1=%d,AcctNo2=%d,Sum1=%s,Sum2=%s,AssetID1=%d,"
             "AssetID2=%d where ID=%d",
             {trans_table_, Category.CategoryID, AcctNo1, AcctNo2, StatementCurrencyText(Sum1),
              StatementCurrencyText(Sum2), AssetID1, AssetID2, ID}));
  return true;
}

bool TStdTransaction::DeleteTransaction() {
  if (ID == 0) return false;
  // The lines to undo are read from the table into Statements, so the balance change matches what
  // was stored. On this path they leave the balances under the object's TDate.
  if (!LoadStatements(ID, Statements)) return false;
  if (IsLiveTable()) {
    for (int i = 0; i < Statements.Count(); ++i) {
      const TStatement line = Statements.Get(i);
      AdjustTransBalance(line.AcctID, line.TransObjectID, -line.Amount, TDate);
    }
  }
  // The lines are deleted before the header row.
  MustExec(Format("Delete  from %s where TransId=%d", {statement_table_, ID}));
  MustExec(Format("Delete from %s where Id=%d", {trans_table_, ID}));
  return true;
}

std::unique_ptr<TStdTransaction> TStdTransaction::LoadTransaction(int id, int table_kind) {
  const std::optional<TablePair> tables = TablesOfKind(table_kind);
  TLfQuery query;
  // With an unknown kind the query text names an empty table, but it never runs, because the check
  // below stops first.
  const std::string sql =
      Format("select * from %s where Id=%d", {tables ? tables->transactions : "", id});
  if (!tables || !query.OpenSQL(sql) || query.RecordCount() == 0) {
    query.Close();
    TErrProcess::ReportError("该交易ID不存在");
    return nullptr;
  }
  // TransType only picks the kind; that kind's Load then reads the row again.
  const int trans_type = static_cast<int>(query.FieldByName("TransType")->AsInteger());
  query.Close();
  std::unique_ptr<TStdTransaction> trans = CreateByType(trans_type, table_kind);
  if (!trans) return nullptr;
  // A load that fails part way still hands back the object with its ID.
  if (!trans->Load(id)) trans->ID = id;
  return trans;
}

std::unique_ptr<TStdTransaction> TStdTransaction::LoadTransactionForAccount(int id, int table_kind,
                                                                            int trans_type,
                                                                            int acct_id) {
  std::unique_ptr<TStdTransaction> trans = CreateByType(trans_type, table_kind);
  if (!trans) return nullptr;
  // Unlike LoadTransaction, the kind comes from the caller's trans_type rather than from the row.
  // A failed load still returns the object carrying `id`.
  if (!trans->LoadForAccount(id, acct_id)) trans->ID = id;
  return trans;
}

}  // namespace quillo
