/*
 * Carries an open book from its recorded structure version up to 5.0 through a fixed chain of
 * steps. Each step acts only when the book's version number lies in its range, and ends by writing
 * its target version, so one run can climb several steps in turn. Step wraps each step in a book
 * transaction. Every statement then goes through AfterStatement, which stops a step whose
 * transaction the engine ended and calls the test hook. query_ reads or edits rows, while second_
 * runs updates during a scan of query_. Begin must run before a step's statements so that both
 * queries are bound to the book's current connection.
 */
#include "book/book_upgrade.h"

#include <set>

#include "book/book.h"
#include "book/book_version.h"
#include "book/engine_error.h"
#include "book/system_rows.h"
#include "platform/format.h"
#include "platform/text_helpers.h"

namespace quillo {
namespace {

// The columns whose leading and trailing spaces 4.06 replaced, in order.
const std::vector<std::pair<const char*, const char*>>& SpaceRepairColumns() {
  // Upgrade406 repairs these table and column pairs in this order, after it has recorded 4.06 and
  // within the same transaction.
  static const std::vector<std::pair<const char*, const char*>> columns = {
      {"TBAcctGroup", "Name"},      {"TBAssetAcct", "AssetName"},  {"TBBudget", "Name"},
      {"TBCategory", "CName"},      {"TBCurrency", "ChineseName"}, {"TBCurrency", "EnglishAbbr"},
      {"TBOpenFund", "FullName"},   {"TBOpenFund", "ShortName"},   {"TBOpenFund", "Code"},
      {"TBPerson", "Name"},         {"TBPracObj", "PracName"},     {"TBPracType", "TypeName"},
      {"TBSecurities", "SecuName"}, {"TBSecurities", "SecuCode"},  {"TBSecurityAcct", "Code1"},
      {"TBSecurityAcct", "Code2"},  {"TBStdAcct", "Name"},         {"TBStdTransObject", "ObjName"},
  };
  return columns;
}

// Each leading and each trailing space becomes "_".
std::string UnderscoreOuterSpaces(const std::string& value) {
  std::string result = value;
  // begin stops at the first non-space, and the trailing loop may not pass it. So "  ab " becomes
  // "__ab_", and an all-space value such as "   " becomes "___" without the second loop touching
  // anything.
  std::size_t begin = 0;
  while (begin < result.size() && result[begin] == ' ') result[begin++] = '_';
  std::size_t end = result.size();
  while (end > begin && result[end - 1] == ' ') result[--end] = '_';
  return result;
}

// Lists the categories of the CTypes put in %s so that each child (id1>0) sorts right after its
// parent. A child takes its parent's Freq as pFreq and gets the tie-break pFreq-0.1, and its
// display name gets two leading spaces. RepairCategoryFrequencies reads Freq and Id in this order.
constexpr const char* kCategoryList =
    "select * from (select iif(id1>0,(select Freq from TBCategory as b where "
    "a.id1=b.id),Freq) as pFreq,Freq,Id,id1,CName,Mandatory,Description,iif(ID1>0,\"  "
    "\"+CName,CName) as CNameStr,CType,switch(CType=1,\"收入\",CType=2,\"支出\",CType=3,"
    "\"投资\",CType=4,\"其它\") as TypeName,HideFlag from TBCategory as a where CName<>\"\" and "
    "CType in (%s)) order by pFreq desc,iif(id1>0,pFreq-0.1,pFreq) desc,Freq desc,CName";

}  // namespace

void RunBookUpgrade(TBook& book) {
  // A fresh TBookUpgrade is bound to the book for one run; an exception from any step reaches the
  // caller.
  TBookUpgrade(book).Run();
}

TBookUpgrade::TBookUpgrade(TBook& book) : book_(book) {}

void TBookUpgrade::Run() {
  // The 4.06 step makes one transaction of each version it records.
  Upgrade406BookStructure();
  // Each later step reads the version the step before recorded. A 4.1 book skips UpgradeTo41 and
  // runs UpgradeTo42, which records 4.2 (42000). UpgradeTo43 then sees 42000 and runs too, and so
  // on up to 5.0.
  Step([this] { UpgradeTo41(); });
  Step([this] { UpgradeTo42(); });
  Step([this] { UpgradeTo43(); });
  Step([this] { UpgradeTo44(); });
  Step([this] { UpgradeTo45(); });
  Step([this] { UpgradeTo46(); });
  Step([this] { UpgradeTo47(); });
  Step([this] { UpgradeTo48(); });
  Step([this] { UpgradeTo49(); });
  Step([this] { UpgradeTo50(); });
  // Runs on every open, whatever the version; it changes nothing when no account has two rows.
  Step([this] { RepairAcctRelations(); });
}

std::function<void()>& TBookUpgrade::StatementHook() {
  // A function-local static, so one hook serves the whole process and every TBookUpgrade object.
  static std::function<void()> hook;
  return hook;
}

void TBookUpgrade::Step(const std::function<void()>& body) {
  Begin();
  TDBConnect* connect = book_.Connection();
  // A step is one transaction: a failure or a kill leaves the book at the
  // end of the step before, and the next open goes on from there.
  const bool own = connect->BeginTrans();
  // own is false when the connection is closed or already in a transaction. in_step_ is true while
  // this or an enclosing step holds a transaction, which is what AfterStatement tests; outer lets
  // a nested call restore the flag.
  const bool outer = in_step_;
  in_step_ = own || outer;
  try {
    body();
    // Only the transaction this call began is committed; a body run inside another transaction
    // leaves committing to that one.
    if (own) connect->CommitTrans();
  } catch (...) {
    // Both queries are closed. The rollback runs only if this call began the transaction and the
    // engine has not already ended it. The flag is restored before the exception goes on.
    query_.Close();
    second_.Close();
    if (own && connect->InTransaction()) connect->RollbackTrans();
    in_step_ = outer;
    throw;
  }
  in_step_ = outer;
}

void TBookUpgrade::AfterStatement() {
  // The engine ends a transaction by itself on a full disk or an I/O error;
  // the step must not go on outside it and record a version it did not reach.
  if (in_step_ && !book_.Connection()->InTransaction()) {
    throw EngineError("The upgrade step's transaction was ended by the database engine.");
  }
  // The hook runs after the transaction test, so a hook that ends the process finds the statement
  // done but not yet committed.
  if (StatementHook()) StatementHook()();
}

// Each statement helper here runs its operation on query_ and then AfterStatement, so no two
// statements of a step run without the check between them.
void TBookUpgrade::Exec(const std::string& sql) {
  query_.ExecSQL(sql);
  AfterStatement();
}

void TBookUpgrade::AddColumn(const std::string& table, const std::string& column,
                             const std::string& type) {
  query_.AddColumn(table, column, type);
  AfterStatement();
}

void TBookUpgrade::AlterColumn(const std::string& table, const std::string& column,
                               const std::string& type) {
  query_.AlterColumn(table, column, type);
  AfterStatement();
}

void TBookUpgrade::Post(TBaseQuery& query) {
  query.Post();
  AfterStatement();
}

void TBookUpgrade::Begin() {
  book_.CheckOpen();
  query_.SetConnection(book_.Connection());
  second_.SetConnection(book_.Connection());
}

int TBookUpgrade::VersionNumber() const {
  // Read again on each call, so it sees the version the last Record set. A version text that is
  // not a number throws and ends the chain.
  return BookVersionNumber(book_.Version());
}

bool TBookUpgrade::InRange(int low, int high) const {
  const int v = VersionNumber();
  // Half-open: InRange(40600, 41000) takes 4.06 (40600) and everything below 4.1 (41000).
  return v >= low && v < high;
}

void TBookUpgrade::Record(const std::string& version) {
  // The version row is written through query_ and checked before the book object is updated, so
  // VersionNumber in the next step sees the new version.
  WriteVersion(query_, version);
  AfterStatement();
  book_.SetVersionField(version);
}

bool TBookUpgrade::HasTable(const std::string& table) {
  // The name list is only a by-product of TableExists and is dropped.
  std::vector<std::string> list;
  return TableExists(book_.Connection(), table, &list);
}

bool TBookUpgrade::HasField(const std::string& table, const std::string& column) {
  std::vector<std::string> list;
  return FieldExists(book_.Connection(), table, column, &list);
}

void TBookUpgrade::EnsureColumn(const std::string& table, const std::string& column,
                                const std::string& type,
                                const std::vector<std::string>& statements) {
  // The follow-up statements run only when the column was just added, so a book that already has
  // the column keeps its values.
  if (HasField(table, column)) return;
  AddColumn(table, column, type);
  for (const std::string& sql : statements) Exec(sql);
}

void TBookUpgrade::Upgrade406BookStructure() {
  Begin();
  // One version number decides every sub-step.
  const int v = VersionNumber();
  // A book at 4.06 or later skips every sub-step.
  if (v >= 40600) return;
  // A 4.0 book (40000) runs Upgrade403, Upgrade404 and Upgrade406 as three transactions; a 4.04
  // book (40400) runs only Upgrade406.
  if (v < 40300) {
    Step([this] { Upgrade403(); });
  }
  if (v < 40400) {
    Step([this] { Upgrade404(); });
  }
  Step([this, v] { Upgrade406(v); });
}

void TBookUpgrade::Upgrade403() {
  // Categories with a CType above 0 and an ID below 100 become hidden, and those with an ID of 100
  // and up become visible; rows with CType 0 or less get no value.
  EnsureColumn("TBCategory", "HideFlag", "Byte",
               {"update TBCategory set HideFlag=1 where CType>0 and ID<100",
                "update TBCategory set HideFlag=0 where CType>0 and ID>=100"});
  AlterColumn("TBSystem", "NameValue", "String(50)");
  Record("4.03");
}

void TBookUpgrade::Upgrade404() {
  EnsureColumn("TBStdAcct", "HideFlag", "Byte", {"update TBStdAcct set HideFlag=0"});
  EnsureColumn("TBAcctDetail", "Password", "string|20", {});
  EnsureColumn("TBAcctDetail", "Note", "string|200", {});
  // Persons of Type 2 get icon 0, all others -1.
  EnsureColumn("TBPerson", "Icon", "Integer",
               {Format("update TBPerson set Icon=-1 where Type<>%d", {2}),
                Format("update TBPerson set Icon=0 where Type=%d", {2})});
  Record("4.04");
}

// Sub-steps c, d and e: the frequencies (they record nothing of their own),
// the 4.06 structure and the space repair, which a later open would not redo.
void TBookUpgrade::Upgrade406(int v) {
  // Chosen by the starting number v; for example, a 4.04 book (40400) gets the repair.
  if (v < 40500) RepairCategoryFrequencies();
  EnsureColumn("TBStdAcct", "WriteOff", "Byte", {"update TBStdAcct set WriteOff=0"});
  EnsureColumn("TBDepositAcct", "RemindFlag", "Byte", {"update TBDepositAcct set RemindFlag=1"});
  EnsureColumn("TBTransaction", "UpdateTime", "DateTime",
               {"update TBTransaction set UpdateTime=[TDate]"});
  // Tables are created only when missing, so a book that already has them goes on without error.
  if (!HasTable("TBDebtRate")) {
    Exec(
        "create table TBDebtRate(ID AUTOINCREMENT, AcctID LONG, TDate DATETIME, Rate LONG, "
        "CONSTRAINT TBDebtRateCSTR PRIMARY KEY(ID))");
  }
  if (!HasTable("TBAcctTransFee")) {
    Exec(
        "create table TBAcctTransFee(ID AUTOINCREMENT, AcctID LONG,  Type LONG, YJFL DOUBLE, "
        "YHSL DOUBLE, ZDYJ DOUBLE, GHF DOUBLE,  FJF DOUBLE, JSFL DOUBLE, JSFSX DOUBLE, JYGF "
        "DOUBLE,  CONSTRAINT TBAcctTransFeeCSTR PRIMARY KEY(ID))");
  }
  Exec("create table TBBeta(ID Bit)");
  // Recorded before the space repair and the WriteOff fill, but a failure in either of them still
  // rolls the record back, since all of them share the step's transaction.
  Record("4.06");
  for (const auto& [table, column] : SpaceRepairColumns()) RepairSpaces(table, column);
  // Covers rows whose WriteOff is still null, which EnsureColumn's update never reaches when the
  // column already existed.
  Exec("update TBStdAcct set WriteOff=0 where IsNull(WriteOff)");
}

void TBookUpgrade::RepairCategoryFrequencies() {
  Begin();
  // Only income and expense categories (CType 1 and 2) are listed; if the list cannot be opened,
  // the frequencies stay as they are.
  if (!query_.OpenSQL(Format(kCategoryList, {Format("%d,%d", {1, 2})}))) return;
  const int expected[3] = {1000, 998, 996};
  // Fewer than three rows never count as the old frequencies; the check stops at the first
  // mismatch.
  bool old_frequencies = query_.RecordCount() >= 3;
  for (int i = 0; old_frequencies && i < 3; ++i) {
    if (query_.FieldByName("Freq")->AsInteger() != expected[i]) old_frequencies = false;
    query_.Next();
  }
  if (old_frequencies) {
    // The new frequencies step down by 10 from ten times the row count. With 25 rows, the list
    // gets 250, 240, ... 10 in list order. query_ is rewound because the check moved it.
    int n = query_.RecordCount() * 10;
    query_.First();
    while (!query_.Eof()) {
      const std::int64_t id = query_.FieldByName("Id")->AsInteger();
      // The update goes through second_, so query_ keeps its place in the scan.
      second_.ExecSQL(
          Format("update TBCategory set Freq=%d where ID=%d", {n, static_cast<long long>(id)}));
      AfterStatement();
      n -= 10;
      query_.Next();
    }
  }
  query_.Close();
}

void TBookUpgrade::RepairSpaces(const std::string& table, const std::string& column) {
  Begin();
  // %% gives a literal % in Format, so only values that begin or end with a space are selected.
  if (!query_.OpenSQL(Format("select [%s] from [%s] where [%s] like \" %%\" or [%s] like \"%% \"",
                             {column, table, column, column}))) {
    return;
  }
  while (!query_.Eof()) {
    TField* field = query_.FieldByName(column);
    const std::string value = field->AsString();
    // Empty values get no edit and no post.
    if (!value.empty()) {
      query_.Edit();
      field->SetAsString(UnderscoreOuterSpaces(value));
      Post(query_);
    }
    query_.Next();
  }
  query_.Close();
}

void TBookUpgrade::UpgradeTo41() {
  Begin();
  if (!InRange(40600, 41000)) return;
  // Categories 6 and 7 are overwritten with fixed preset values, hidden and with frequency 0,
  // whatever they held before.
  Exec(
      "update TBCategory set CName=\"对账收入\",CType=1,Description=\"系统预置类目，不能修改删除\","
      "HideFlag=1,Freq=0 where ID=6");
  Exec(
      "update TBCategory set CName=\"对账支出\",CType=2,Description=\"系统预置类目，不能修改删除\","
      "HideFlag=1,Freq=0 where ID=7");
  AlterColumn("TBPerson", "Connect", "String(100)");
  Record("4.1");
}

void TBookUpgrade::UpgradeTo42() {
  Begin();
  if (!InRange(41000, 42000)) return;
  // Widens the account-detail number columns and the account name. Each new table gets its Name
  // column by a separate AddColumn after it is created.
  AlterColumn("TBAcctDetail", "AcctNo", "String(50)");
  AlterColumn("TBAcctDetail", "CardNo", "String(50)");
  AlterColumn("TBAcctDetail", "ClientNo", "String(50)");
  AlterColumn("TBStdAcct", "Name", "String(100)");
  if (!HasTable("TBMemoTemp")) {
    Exec(
        "create table TBMemoTemp(ID AUTOINCREMENT, IsSys Bit Default no, IsHiden Bit default no, "
        "CONSTRAINT TBMemoTempCSTR PRIMARY KEY(ID))");
    AddColumn("TBMemoTemp", "Name", "String|100");
  }
  if (!HasTable("TBGoalSetting")) {
    Exec(
        "create table TBGoalSetting(ID AUTOINCREMENT, BeginDate date, EndDate date, GoalValue "
        "currency, GoalType LONG, CONSTRAINT TBGoalSettingCSTR PRIMARY KEY(ID))");
    AddColumn("TBGoalSetting", "Name", "String|100");
  }
  if (!HasTable("TBGoalAcctRelation")) {
    Exec(
        "create table TBGoalAcctRelation(ID AUTOINCREMENT, GoalID LONG, AcctID LONG, CONSTRAINT "
        "TBGoalAcctRelationCSTR PRIMARY KEY(ID))");
  }
  Exec("update TBAcctType set name=\"家居物品\" where name=\"家庭物品\"");
  Record("4.2");
}

void TBookUpgrade::UpgradeTo43() {
  Begin();
  if (!InRange(42000, 43000)) return;
  AddColumn("TBPlanTransaction", "AcctNo1", "Integer");
  AddColumn("TBPlanTransaction", "Sum1", "Currency");
  AddColumn("TBPlanTransaction", "AssetID1", "Integer");
  AddColumn("TBPlanTransaction", "AcctNo2", "Integer");
  AddColumn("TBPlanTransaction", "Sum2", "Currency");
  AddColumn("TBPlanTransaction", "AssetID2", "Integer");
  AddColumn("TBPlanTransaction", "UpdateTime", "datetime");
  // Makes the two interest categories visible, found by name.
  Exec("update TBCategory set HideFlag = 0 where CName=\"利息收入\" or CName=\"利息支出\"");
  Record("4.3");
}

void TBookUpgrade::UpgradeTo44() {
  Begin();
  if (!InRange(43000, 44000)) return;
  EnsureColumn("TBSecurities", "CurrType", "Integer", {"update TBSecurities set CurrType=0"});
  // The new Description columns are filled from the transaction or plan transaction that each row
  // belongs to, joined on TransID.
  EnsureColumn("TBStatement", "Description", "String|100",
               {"update TBStatement a, TBTransaction b  set a.Description=b.Description where "
                "a.TransID=b.id"});
  EnsureColumn("TBPlanStatement", "Description", "String|100",
               {"update TBPlanStatement a, TBPlanTransaction b  set a.Description=b.Description "
                "where a.TransID=b.id"});
  Record("4.4");
}

void TBookUpgrade::UpgradeTo45() {
  Begin();
  if (!InRange(44000, 45000)) return;
  // Existing rows copy Value into InitValue; the column default of 0 covers later inserts.
  EnsureColumn("TBPracObj", "InitValue", "Double default 0",
               {"update TBPracObj set InitValue=Value"});
  Record("4.5");
}

void TBookUpgrade::UpgradeTo46() {
  Begin();
  if (!InRange(45000, 46000)) return;
  // Runs only when the column exists. It is widened to 100 and refilled from transactions whose
  // description is longer than 50 characters, other than TransType 3.
  if (HasField("TBStatement", "Description")) {
    AlterColumn("TBStatement", "Description", "String(100)");
    Exec(
        "update TBStatement a, TBTransaction b  set a.Description=b.Description where "
        "a.TransID=b.id and b.TransType<>3 and len(b.description)>50");
  }
  if (HasField("TBPlanStatement", "Description")) {
    AlterColumn("TBPlanStatement", "Description", "String(100)");
    Exec(
        "update TBPlanStatement a, TBPlanTransaction b  set a.Description=b.Description where "
        "a.TransID=b.id and b.TransType<>3 and len(b.description)>50");
  }
  Record("4.6");
}

void TBookUpgrade::UpgradeTo47() {
  Begin();
  if (!InRange(46000, 47000)) return;
  if (!HasTable("TBInsureAcctInfo")) {
    Exec(
        "create table TBInsureAcctInfo(ID AUTOINCREMENT, AcctID LONG,  City string, NetFlag LONG, "
        "InsuranceCardNo string,  Balance currency, PersonID string, IdentityCardNo string,  "
        "JobDate date, Employment string, FirstInsuranceDate date,  DeclareSalary currency, "
        "PaySalary currency, OverDate date,  OverCausation string, LocateFlag LONG, Accrual "
        "currency,  CONSTRAINT TBInsureAcctInfoCSTR PRIMARY KEY(ID))");
  }
  Record("4.7");
}

void TBookUpgrade::UpgradeTo48() {
  Begin();
  if (!InRange(47000, 48000)) return;
  // Adds account types 14 and 15 and transaction types 53 to 59 with fixed IDs.
  Exec("insert into TBAcctType (ID, Name) Values (14, \"黄金\")");
  Exec("insert into TBAcctType (ID, Name) Values (15, \"银行理财产品\")");
  Exec("insert into TBTransType (ID, Name) Values (53, \"黄金划入\")");
  Exec("insert into TBTransType (ID, Name) Values (54, \"黄金划出\")");
  Exec("insert into TBTransType (ID, Name) Values (55, \"黄金买入\")");
  Exec("insert into TBTransType (ID, Name) Values (56, \"黄金卖出\")");
  Exec("insert into TBTransType (ID, Name) Values (57, \"实物租赁\")");
  Exec("insert into TBTransType (ID, Name) Values (58, \"银行理财产品赎回\")");
  Exec("insert into TBTransType (ID, Name) Values (59, \"银行理财产品到期\")");
  Record("4.8");
}

void TBookUpgrade::UpgradeTo49() {
  Begin();
  if (!InRange(48000, 49000)) return;
  // Each open-end fund's transaction object gets the name ShortName, the character 0x04, then
  // Code. The name goes through DoubleQuotes before it is put between quotes, and second_ runs the
  // update while query_ scans.
  if (query_.OpenSQL("SELECT b.* FROM TBStdTransObject as a, TBOpenFund as b where a.TransObjID = "
                     "b.TransObjID")) {
    while (!query_.Eof()) {
      const std::string name = query_.FieldByName("ShortName")->AsString() + '\x04' +
                               query_.FieldByName("Code")->AsString();
      const long long id = query_.FieldByName("TransObjID")->AsInteger();
      second_.ExecSQL(Format("update TBStdTransObject set ObjName=\"%s\" where TransObjID=%d",
                             {DoubleQuotes(name), id}));
      AfterStatement();
      query_.Next();
    }
    query_.Close();
  }
  Record("4.9");
}

void TBookUpgrade::UpgradeTo50() {
  Begin();
  if (!InRange(49000, 50000)) return;
  AlterColumn("TBTransaction", "FIID", "String(50)");
  Record("5.0");
}

void TBookUpgrade::RepairAcctRelations() {
  Begin();
  // Counts all rows and the distinct AcctIDs; equal counts mean no account has two group rows, and
  // nothing changes.
  int all = 0;
  int distinct = 0;
  if (query_.OpenSQL("select AcctID from TBAcctRelation")) all = query_.RecordCount();
  if (query_.OpenSQL("select distinct AcctID from TBAcctRelation")) distinct = query_.RecordCount();
  query_.Close();
  if (all == distinct) return;

  // The list starts with -1, so the IN clauses below are never empty; for example, duplicated
  // accounts 7 and 9 give "-1,7,9".
  std::string ids = "-1";
  if (query_.OpenSQL(
          "SELECT AcctID FROM (SELECT AcctID, Count(AcctID) AS C FROM TBAcctRelation GROUP BY "
          "AcctID) WHERE C > 1")) {
    while (!query_.Eof()) {
      ids += "," + std::to_string(query_.FieldByName("AcctID")->AsInteger());
      query_.Next();
    }
  }
  // The first row of each account is kept, in the order the rows come back.
  std::vector<std::string> kept;
  std::set<long long> kept_accounts;
  if (query_.OpenSQL(Format("select * from TBAcctRelation where AcctID in (%s)", {ids}))) {
    while (!query_.Eof()) {
      const long long acct = query_.FieldByName("AcctID")->AsInteger();
      const long long group = query_.FieldByName("GroupID")->AsInteger();
      // insert().second is true only for an account's first row, whose AcctID and GroupID are kept
      // as "acct|group" text.
      if (kept_accounts.insert(acct).second) kept.push_back(Format("%d|%d", {acct, group}));
      query_.Next();
    }
  }
  // Every row of the duplicated accounts is deleted, then one row each is appended with only
  // AcctID and GroupID set. For example, account 7 with groups 3 and 5 ends with the single row 7,
  // 3.
  Exec(Format("delete * from TBAcctRelation where AcctID in (%s)", {ids}));
  if (!query_.OpenSQL("select * from TBAcctRelation")) return;
  for (const std::string& pair : kept) {
    const std::size_t bar = pair.find('|');
    query_.Append();
    // Each kept pair is split at its bar, and a part that does not parse becomes 0.
    query_.FieldByName("AcctID")->SetAsInteger(ParseWholeNumber(pair.substr(0, bar)).value_or(0));
    query_.FieldByName("GroupID")->SetAsInteger(ParseWholeNumber(pair.substr(bar + 1)).value_or(0));
    Post(query_);
  }
  query_.Close();
}

}  // namespace quillo
