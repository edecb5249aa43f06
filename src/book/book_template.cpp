/*
 * Builds the Jet SQL text for a book: the CREATE TABLE statements for a structure version, the
 * preset rows every new book gets, a sample data set shaped like an older book's, and the public
 * database of trading fees, prices and deposit rates. Each versioned function turns the version
 * string into a number through VersionOf, which throws for unknown versions, and compares that
 * number with thresholds to add or drop columns, tables and rows. Inserts for a version name only
 * the columns the create statements produce for that same version, so the table statements must
 * run before the preset and sample inserts. Every function only returns statements, in execution
 * order; none runs them.
 */
#include "book/book_template.h"

#include <stdexcept>

#include "book/book_version.h"
#include "platform/text_helpers.h"

namespace quillo {
namespace {

// A text value in a Jet statement.
std::string Q(const std::string& text) {
  // Every string literal in the generated inserts goes through this helper, so a quoting change
  // reaches all of them at once; numbers and #date# literals are concatenated directly instead.
  return "\"" + DoubleQuotes(text) + "\"";
}

// Builds one CREATE TABLE statement. Column types are Jet's names: LONG
// (32-bit integer), Byte, text(n), Memo, currency, DOUBLE, datetime, Bit.
class TableText {
 public:
  explicit TableText(std::string name) : name_(std::move(name)) {}

  // An autoincrement key column.
  TableText& Counter(const std::string& column) {
    // Counter and Key both overwrite key_, so whichever is called last names the primary key; the
    // builders below call exactly one of them per keyed table.
    key_ = column;
    return Col(column, "AUTOINCREMENT");
  }
  // A primary key over an ordinary column.
  TableText& Key(const std::string& column, const std::string& type = "LONG") {
    key_ = column;
    return Col(column, type);
  }
  // Columns keep the order of the calls, and that becomes the column order of the created table.
  TableText& Col(const std::string& column, const std::string& type) {
    columns_.push_back(column + " " + type);
    return *this;
  }
  // Lets a chain skip a column by version without breaking the chain; a skipped column leaves no
  // trace in the statement.
  TableText& ColIf(bool present, const std::string& column, const std::string& type) {
    if (present) Col(column, type);
    return *this;
  }
  // Example: TableText("T").Key("ID").Col("N", "text(20)") yields "create table T(ID LONG, N
  // text(20), CONSTRAINT TCSTR PRIMARY KEY(ID))". Without Counter or Key no constraint clause is
  // added, as for TBStdPrice and TBAcctRelation.
  std::string Statement() const {
    std::string text = "create table " + name_ + "(";
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i > 0) text += ", ";
      text += columns_[i];
    }
    // The constraint name is the table name plus CSTR, so every table's constraint gets its own
    // name.
    if (!key_.empty()) text += ", CONSTRAINT " + name_ + "CSTR PRIMARY KEY(" + key_ + ")";
    return text + ")";
  }

 private:
  std::string name_;
  // Empty until Counter or Key is called; empty means the table gets no primary key.
  std::string key_;
  std::vector<std::string> columns_;
};

// The transaction header columns; the planned and archived copies share them.
// `plan_summary` is false for planned transactions of books before 4.3, which
// had no summary columns yet.
std::string TransactionTable(const std::string& name, int v, bool plan_summary) {
  TableText t(name);
  // Worked: at v=40600 with plan_summary true the table gets UpdateTime and all six summary
  // columns; with plan_summary false both are left out, because UpdateTime needs both conditions.
  // FIID widens from text(20) to text(50) at 50000.
  t.Counter("ID")
      .Col("TransType", "LONG")
      .Col("TDate", "datetime")
      .ColIf(v >= 40600 && plan_summary, "UpdateTime", "datetime")
      .Col("Price", "currency")
      .Col("PersonID", "LONG")
      .Col("Description", "text(255)")
      .Col("FIID", v >= 50000 ? "text(50)" : "text(20)")
      .Col("Commission", "currency")
      .Col("TotalFee", "currency")
      .Col("CategoryID", "LONG")
      .ColIf(plan_summary, "AcctNo1", "LONG")
      .ColIf(plan_summary, "AcctNo2", "LONG")
      .ColIf(plan_summary, "Sum1", "currency")
      .ColIf(plan_summary, "Sum2", "currency")
      .ColIf(plan_summary, "AssetID1", "LONG")
      .ColIf(plan_summary, "AssetID2", "LONG")
      .Col("ItemID", "LONG");
  // ItemID stays the last column in every variant, after the optional summary columns.
  return t.Statement();
}

// Statement lines. Books of 4.4 and 4.5 kept a line description of 50
// characters; 4.6 widened it to 100 and copied the longer descriptions.
std::string StatementTable(const std::string& name, int v) {
  TableText t(name);
  // Description is absent below 44000, text(50) from 44000 and text(100) from 46000; the sample's
  // line inserts add Description under the same 44000 threshold.
  t.Counter("ID")
      .Col("TransID", "LONG")
      .Col("AcctID", "LONG")
      .Col("CategoryID", "LONG")
      .Col("TransObjectID", "LONG")
      .Col("Amount", "currency")
      .Col("Cost", "currency")
      .Col("ESum", "currency")
      .Col("TransDate", "datetime")
      .ColIf(v >= 44000, "Description", v >= 46000 ? "text(100)" : "text(50)");
  return t.Statement();
}

// One entry of the household list: parent is the id of its top-level category or 0 for a top-level
// one, and type goes into TBCategory's CType.
struct Category {
  int id;
  int parent;
  const char* name;
  int type;
};

// The household categories of a new book, top level followed by its
// subcategories, in the order the category list shows them.
const std::vector<Category>& HouseholdCategories() {
  // Forty entries, ids 100 to 108 with type 1 and 110 to 140 with type 2; the position in this
  // list, not the id, sets each category's frequency in BookPresetStatements. The static is built
  // once, on first call.
  static const std::vector<Category> list = {
      {100, 0, "工资薪金", 1},   {101, 100, "基本工资", 1}, {102, 100, "奖金", 1},
      {103, 100, "加班费", 1},   {104, 0, "经营所得", 1},   {105, 104, "兼职收入", 1},
      {106, 0, "其他收入", 1},   {107, 106, "礼金收入", 1}, {108, 106, "中奖收入", 1},
      {110, 0, "餐饮", 2},       {111, 110, "早餐", 2},     {112, 110, "午餐", 2},
      {113, 110, "晚餐", 2},     {114, 110, "水果零食", 2}, {115, 0, "交通", 2},
      {116, 115, "公交地铁", 2}, {117, 115, "打车", 2},     {118, 115, "加油", 2},
      {119, 0, "居家", 2},       {120, 119, "水电燃气", 2}, {121, 119, "物业管理", 2},
      {122, 119, "房租", 2},     {123, 0, "通讯", 2},       {124, 123, "手机费", 2},
      {125, 123, "上网费", 2},   {126, 0, "医疗保健", 2},   {127, 126, "药品", 2},
      {128, 126, "门诊", 2},     {129, 0, "学习教育", 2},   {130, 129, "学费", 2},
      {131, 129, "书报杂志", 2}, {132, 0, "休闲娱乐", 2},   {133, 132, "电影演出", 2},
      {134, 132, "旅游度假", 2}, {135, 0, "服饰美容", 2},   {136, 135, "衣服鞋帽", 2},
      {137, 135, "美容美发", 2}, {138, 0, "人情往来", 2},   {139, 138, "礼金支出", 2},
      {140, 138, "孝敬父母", 2},
  };
  return list;
}

// Indexed by TBTransType ID starting at 0; BookPresetStatements writes all 60 from 48000 and only
// IDs 0 to 52 before.
const char* const kTransTypeNames[60] = {
    "余额调整",     "收入",         "支出",         "拆分交易",         "转账",
    "货币兑换",     "换汇转账",     "对账",         "定期存入",         "定期支取",
    "定期到期",     "证券转入",     "证券转出",     "证券买入",         "证券卖出",
    "送股",         "配股",         "新股申购",     "证券红利",         "债券到期兑付",
    "场外债券转入", "场外债券转出", "场外债券买入", "场外债券卖出",     "场外债券到期",
    "债券提前兑付", "场外债券利息", "基金转入",     "基金转出",         "基金申购",
    "基金赎回",     "基金分红",     "红利再投资",   "借出款项",         "借入款项",
    "还款",         "收回借款",     "分期还款",     "分期收款",         "购买实物",
    "出售实物",     "实物转入转出", "资产投资",     "资产变现",         "资产增值",
    "资产贬值",     "缴纳保费",     "保险终止",     "保险理赔",         "保险账户转入",
    "保险账户转出", "借贷调整",     "投资费用",     "黄金划入",         "黄金划出",
    "黄金买入",     "黄金卖出",     "实物租赁",     "银行理财产品赎回", "银行理财产品到期",
};

// Indexed by TBAcctType ID minus one; books before 48000 get only the first 13, and the sample
// accounts use IDs 1, 2, 5 and 8.
const char* const kAcctTypeNames[15] = {
    "现金", "活期存款",   "信用卡",   "个人支票", "定期存款", "借贷款", "资产",         "证券",
    "国债", "开放式基金", "家居物品", "外汇",     "保险",     "黄金",   "银行理财产品",
};

int VersionOf(const std::string& version) {
  // Checked before conversion, so an unknown string stops statement building with
  // std::invalid_argument instead of yielding statements for a wrong number.
  if (!IsKnownBookVersion(version)) {
    throw std::invalid_argument("unknown book structure version: " + version);
  }
  // This number is what every threshold below is compared against, such as 40600 or 48000.
  return BookVersionNumber(version);
}

// The long description of the sample expense: 51 characters, more than the
// 50 that statement lines of 4.4 and 4.5 books kept.
constexpr const char* kLongDescription =
    "为家里购买了一台新冰箱和一台滚筒洗衣机，商场周年促销打八折，另外赠送一年延长保修服务并免费送货"
    "上门安装";

}  // namespace

// The three tables PublicDatabaseStatements creates, listed in the order it creates them.
const std::vector<std::string>& LinkedTableNames() {
  static const std::vector<std::string> names = {"TbTransFee", "TBSecuPrice", "HbRate"};
  return names;
}

std::vector<std::string> BookTableStatements(const std::string& version) {
  // An unknown version throws here before any statement is built, so the caller gets either the
  // whole list or none of it.
  const int v = VersionOf(version);
  std::vector<std::string> s;

  // System and code tables.
  s.push_back(TableText("TBSystem")
                  .Key("ID")
                  .Col("NameValue", v >= 40300 ? "text(50)" : "text(20)")
                  .Col("SysValue", "text(255)")
                  .Statement());
  // Currency IDs equal their TBStdTransObject IDs: BookPresetStatements writes ID and TransObjID
  // with the same value, 1 to 3.
  s.push_back(TableText("TBCurrency")
                  .Key("ID")
                  .Col("TransObjID", "LONG")
                  .Col("ChineseName", "text(50)")
                  .Col("EnglishAbbr", "text(20)")
                  .Statement());
  // The IDs of these code tables are written by the preset inserts, so they use Key rather than
  // Counter.
  s.push_back(TableText("TBAcctType").Key("ID").Col("Name", "text(50)").Statement());
  s.push_back(TableText("TBTransType").Key("ID").Col("Name", "text(50)").Statement());

  // Accounts and their satellite tables.
  s.push_back(TableText("TBStdAcct")
                  .Counter("ID")
                  .Col("Name", v >= 42000 ? "text(100)" : "text(50)")
                  .Col("AcctType", "LONG")
                  .Col("cacct", "LONG")
                  .Col("CurrType", "LONG")
                  .Col("Description", "Memo")
                  .Col("Owner", "LONG")
                  .ColIf(v >= 40400, "HideFlag", "Byte")
                  .Col("Finished", "Bit")
                  .ColIf(v >= 40600, "WriteOff", "Byte")
                  .Statement());
  // One width serves the three number columns of TBAcctDetail: text(50) from 42000, text(30)
  // before, the same threshold at which the account name widens to text(100).
  const std::string acct_no = v >= 42000 ? "text(50)" : "text(30)";
  // Password and Note are bracketed so Jet reads them as column names; the sample account inserts
  // leave both out, so they fit every version.
  s.push_back(TableText("TBAcctDetail")
                  .Key("AcctID")
                  .Col("InstitutionID", "LONG")
                  .Col("AcctNo", acct_no)
                  .Col("CardNo", acct_no)
                  .Col("ClientNo", acct_no)
                  .Col("Rate", "DOUBLE")
                  .Col("Contact", "text(50)")
                  .Col("Tele", "text(20)")
                  .Col("BankID", "LONG")
                  .Col("IsOnline", "Bit")
                  .ColIf(v >= 40400, "[Password]", "text(20)")
                  .ColIf(v >= 40400, "[Note]", "text(200)")
                  .Statement());
  // Keyed by AcctID, so one state row per account.
  s.push_back(TableText("TBAcctState")
                  .Key("AcctID")
                  .Col("LastDownloadDate", "datetime")
                  .Col("OnlineBalance", "currency")
                  .Statement());
  // Rows are unique per account by rule only: older desktop versions left
  // several rows for one account, which the open repairs.
  s.push_back(TableText("TBAcctRelation").Col("AcctID", "LONG").Col("GroupID", "LONG").Statement());
  s.push_back(TableText("TBAcctGroup").Counter("ID").Col("Name", "text(50)").Statement());
  s.push_back(TableText("TBCreditCardAcct").Key("AcctID").Col("Limited", "currency").Statement());
  s.push_back(TableText("TBSecurityAcct")
                  .Key("AcctID")
                  .Col("code1", "text(20)")
                  .Col("code2", "text(20)")
                  .Col("SecuAcctType", "LONG")
                  .Statement());
  // RemindFlag exists from 40600; the sample deposit writes it under the same condition.
  s.push_back(TableText("TBDepositAcct")
                  .Key("AcctID")
                  .Col("type", "LONG")
                  .Col("Term", "LONG")
                  .Col("InitSum", "currency")
                  .Col("TaxDeduct", "Bit")
                  .Col("EndAmount", "currency")
                  .Col("BeginDate", "datetime")
                  .Col("EndDate", "datetime")
                  .Col("Yrate", "DOUBLE")
                  .Col("InformDate", "LONG")
                  .ColIf(v >= 40600, "RemindFlag", "Byte")
                  .Statement());
  s.push_back(TableText("TBDebtAcct")
                  .Key("AcctID")
                  .Col("Creditor", "LONG")
                  .Col("Cautionern", "LONG")
                  .Col("PayFreq", "LONG")
                  .Col("PayMode", "LONG")
                  .Col("BeginDate", "datetime")
                  .Col("EndDate", "datetime")
                  .Col("AssetAcctID", "LONG")
                  .Col("CorpusSum", "currency")
                  .Col("Times", "LONG")
                  .Col("AnnualRate", "LONG")
                  .Col("PaySum", "currency")
                  .Col("PaidTimes", "LONG")
                  .Col("RemainSum", "currency")
                  .Statement());
  // Tables added from 40600 are written as literal statements whose text does not depend on the
  // version beyond whether they are created.
  if (v >= 40600) {
    s.push_back(
        "create table TBDebtRate(ID AUTOINCREMENT, AcctID LONG, TDate DATETIME, Rate LONG, "
        "CONSTRAINT TBDebtRateCSTR PRIMARY KEY(ID))");
  }
  s.push_back(TableText("TBInsure")
                  .Key("AcctID")
                  .Col("Owner", "LONG")
                  .Col("Beneficiary", "LONG")
                  .Col("Insurer", "LONG")
                  .Col("Institution", "LONG")
                  .Col("Amount", "currency")
                  .Col("BeginDate", "datetime")
                  .Col("EndDate", "datetime")
                  .Col("Years", "LONG")
                  .Col("IsForLife", "Bit")
                  .Col("InsureType", "LONG")
                  .Col("AsSave", "Bit")
                  .Statement());
  // Created from 47000 only; unlike the TableText tables it uses the column types string and date.
  if (v >= 47000) {
    s.push_back(
        "create table TBInsureAcctInfo(ID AUTOINCREMENT, AcctID LONG, City string, NetFlag LONG, "
        "InsuranceCardNo string, Balance currency, PersonID string, IdentityCardNo string, "
        "JobDate date, Employment string, FirstInsuranceDate date, DeclareSalary currency, "
        "PaySalary currency, OverDate date, OverCausation string, LocateFlag LONG, "
        "Accrual currency, CONSTRAINT TBInsureAcctInfoCSTR PRIMARY KEY(ID))");
  }
  s.push_back(TableText("TBAssetAcct")
                  .Key("AcctID")
                  .Col("AssetName", "text(50)")
                  .Col("AssetValue", "currency")
                  .Col("AssetCalueCurrency", "LONG")
                  .Col("AssetType", "LONG")
                  .Col("DebtAcctID", "LONG")
                  .Statement());
  // Repeats the fee columns of the public TbTransFee table, from YJFL to JYGF, with AcctID and
  // Type in front of them.
  if (v >= 40600) {
    s.push_back(
        "create table TBAcctTransFee(ID AUTOINCREMENT, AcctID LONG, Type LONG, YJFL DOUBLE, "
        "YHSL DOUBLE, ZDYJ DOUBLE, GHF DOUBLE, FJF DOUBLE, JSFL DOUBLE, JSFSX DOUBLE, "
        "JYGF DOUBLE, CONSTRAINT TBAcctTransFeeCSTR PRIMARY KEY(ID))");
  }

  // Master data.
  s.push_back(TableText("TBCategory")
                  .Counter("ID")
                  .Col("ID1", "LONG")
                  .Col("CName", "text(50)")
                  .Col("CType", "LONG")
                  .Col("Freq", "LONG")
                  .Col("mandatory", "Bit")
                  .Col("Description", "text(255)")
                  .ColIf(v >= 40300, "HideFlag", "Byte")
                  .Statement());
  // Connect widens to text(100) at 41000; Icon exists from 40400, which the sample persons follow.
  s.push_back(TableText("TBPerson")
                  .Counter("ID")
                  .Col("Name", "text(50)")
                  .Col("Type", "LONG")
                  .Col("Address", "text(255)")
                  .Col("[Connect]", v >= 41000 ? "text(100)" : "text(50)")
                  .Col("Birth", "datetime")
                  .Col("Sex", "LONG")
                  .ColIf(v >= 40400, "Icon", "LONG")
                  .Statement());
  // TransObjID is the shared key: TBSecurities, TBOpenFund, TBPracObj and TBDebtObject rows carry
  // the same value as their TBStdTransObject row.
  s.push_back(TableText("TBStdTransObject")
                  .Counter("TransObjID")
                  .Col("ObjectTypeID", "LONG")
                  .Col("ObjName", "text(100)")
                  .Statement());
  s.push_back(TableText("TBSecurities")
                  .Key("TransObjID")
                  .Col("SecuName", "text(50)")
                  .Col("SecuCode", "text(20)")
                  .Col("SecuType", "LONG")
                  .ColIf(v >= 44000, "CurrType", "LONG")
                  .Statement());
  // No Key call, so the statement has no constraint clause and the table itself does not reject
  // duplicate price rows.
  s.push_back(TableText("TBStdPrice")
                  .Col("PriceDate", "datetime")
                  .Col("ObjectID", "LONG")
                  .Col("MessureQuant", "currency")
                  .Col("MessureObjectID", "LONG")
                  .Col("ObjectQuant", "currency")
                  .Statement());
  s.push_back(TableText("TBOpenFund")
                  .Key("TransObjID")
                  .Col("FullName", "text(100)")
                  .Col("ShortName", "text(50)")
                  .Col("Code", "text(20)")
                  .Col("FundType", "LONG")
                  .Col("CurrType", "LONG")
                  .Statement());
  s.push_back(TableText("TBPracObj")
                  .Key("TransObjID")
                  .Col("PracName", "text(50)")
                  .Col("TypeID", "LONG")
                  .Col("[Value]", "DOUBLE")
                  .ColIf(v >= 45000, "InitValue", "DOUBLE")
                  .Statement());
  s.push_back(TableText("TBPracType").Counter("ID").Col("TypeName", "text(50)").Statement());
  s.push_back(TableText("TBDebtObject")
                  .Key("TransObjID")
                  .Col("DebtName", "text(50)")
                  .Col("Code", "text(20)")
                  .Col("Rate", "DOUBLE")
                  .Col("EndDate", "datetime")
                  .Statement());

  // Transactions: booked, planned and archived.
  s.push_back(TransactionTable("TBTransaction", v, true));
  s.push_back(StatementTable("TBStatement", v));
  // Planned transactions get the summary columns and UpdateTime only from 43000, while booked
  // transactions have the summary columns in every version.
  s.push_back(TransactionTable("TBPlanTransaction", v, v >= 43000));
  s.push_back(StatementTable("TBPlanStatement", v));
  // The archive belongs to the desktop program's archiving, which keeps it
  // in the current structure whatever the book's version.
  s.push_back(TransactionTable("TBOldTransaction", 50000, true));
  // Passing 50000 gives the archive FIID text(50), UpdateTime, the summary columns and a text(100)
  // line description, however low v is.
  s.push_back(StatementTable("TBOldStatement", 50000));

  // Tables of the other modules that the ledger reaches through keys.
  s.push_back(TableText("TBSchedule")
                  .Counter("ID")
                  .Col("AcctID", "LONG")
                  .Col("Describe", "text(255)")
                  .Col("Begindate", "datetime")
                  .Col("Cyc", "LONG")
                  .Col("Frequency", "LONG")
                  .Col("Type", "LONG")
                  .Col("RepeatTimes", "LONG")
                  .Col("AheadDays", "LONG")
                  .Col("PlanTransId", "LONG")
                  .Col("AutoExecute", "Bit")
                  .Col("ExcutedTimes", "LONG")
                  .Col("Endflag", "Bit")
                  .Statement());
  s.push_back(TableText("TBRemindSetting")
                  .Counter("ID")
                  .Col("ObjectID", "LONG")
                  .Col("RemindType", "LONG")
                  .Col("AheadDays", "LONG")
                  .Col("Content", "text(255)")
                  .Statement());
  s.push_back(TableText("TBBudget")
                  .Counter("ID")
                  .Col("Name", "text(50)")
                  .Col("Description", "text(50)")
                  .Col("CurrTypeID", "LONG")
                  .Col("BeginDate", "datetime")
                  .Col("EndDate", "datetime")
                  .Col("BudgetWay", "LONG")
                  .Statement());
  // Memo templates, goals and the goal-account link arrive together at 42000; "Bit Default no"
  // carries a default through the type argument, since Col appends the type text as given.
  if (v >= 42000) {
    s.push_back(TableText("TBMemoTemp")
                    .Counter("ID")
                    .Col("IsSys", "Bit Default no")
                    .Col("IsHiden", "Bit default no")
                    .Col("Name", "text(100)")
                    .Statement());
    s.push_back(TableText("TBGoalSetting")
                    .Counter("ID")
                    .Col("BeginDate", "date")
                    .Col("EndDate", "date")
                    .Col("GoalValue", "currency")
                    .Col("GoalType", "LONG")
                    .Col("Name", "text(100)")
                    .Statement());
    s.push_back(
        "create table TBGoalAcctRelation(ID AUTOINCREMENT, GoalID LONG, AcctID LONG, "
        "CONSTRAINT TBGoalAcctRelationCSTR PRIMARY KEY(ID))");
  }
  // TBBeta has a single Bit column and no key.
  if (v >= 40600) s.push_back("create table TBBeta(ID Bit)");
  // No statement declares a constraint between tables, so the order only groups related tables; it
  // is still the order in which they are created.
  return s;
}

std::vector<std::string> BookPresetStatements(const std::string& version) {
  // Throws for an unknown version before any row is built, as in BookTableStatements.
  const int v = VersionOf(version);
  std::vector<std::string> s;
  // Name and value both go through Q, so NameValue and SysValue are written as text even when they
  // hold numbers, such as row 1's "1".
  auto system_row = [&](int id, const std::string& name, const std::string& value) {
    s.push_back("insert into TBSystem(ID,NameValue,SysValue) values(" + std::to_string(id) + "," +
                Q(name) + "," + Q(value) + ")");
  };
  // Row 0: the structure version; row 1: the base currency object; row 3:
  // no default budget yet (the first open makes one); row 6: standard gold,
  // which came with 4.8.
  system_row(0, version, version);
  // The "1" matches the TransObjID of the first currency inserted below.
  system_row(1, "1", "");
  system_row(3, " ", "");

  // Currency i gets ID i+1 in both tables with object type 1, so TBCurrency.TransObjID always
  // equals its ID: 1 RMB, 2 USD, 3 HKD.
  const char* currencies[3][2] = {{"人民币", "RMB"}, {"美元", "USD"}, {"港币", "HKD"}};
  for (int i = 0; i < 3; ++i) {
    const std::string id = std::to_string(i + 1);
    s.push_back("insert into TBStdTransObject(TransObjID,ObjectTypeID,ObjName) values(" + id +
                ",1," + Q(currencies[i][0]) + ")");
    s.push_back("insert into TBCurrency(ID,TransObjID,ChineseName,EnglishAbbr) values(" + id + "," +
                id + "," + Q(currencies[i][0]) + "," + Q(currencies[i][1]) + ")");
  }
  // From 48000 object 4 of type 6 is added, and system row 6 stores its ID "4" as the value.
  if (v >= 48000) {
    s.push_back(
        "insert into TBStdTransObject(TransObjID,ObjectTypeID,ObjName) values(4,6,\"标准黄金\")");
    system_row(6, " ", "4");
  }

  for (int id = 1; id <= 15; ++id) {
    // The break leaves books before 48000 with types 1 to 13; break rather than continue works
    // because only the last two IDs are version-bound.
    if (id >= 14 && v < 48000) break;
    std::string name = kAcctTypeNames[id - 1];
    // Before 42000 account type 11 gets a different name instead of the table entry.
    if (id == 11 && v < 42000) name = "家庭物品";
    s.push_back("insert into TBAcctType(ID,Name) values(" + std::to_string(id) + "," + Q(name) +
                ")");
  }
  for (int id = 0; id < 60; ++id) {
    // Books before 48000 stop here with IDs 0 to 52.
    if (id >= 53 && v < 48000) break;
    s.push_back("insert into TBTransType(ID,Name) values(" + std::to_string(id) + "," +
                Q(kTransTypeNames[id]) + ")");
  }

  // Categories. The hidden system categories below 100; the household set
  // from 100 on.
  const bool has_hide = v >= 40300;
  // HideFlag is added only when the table has it (from 40300); for older books the hide argument
  // is dropped. mandatory is always written as 0.
  auto category = [&](int id, int parent, const std::string& name, int type, int freq,
                      const std::string& description, int hide) {
    std::string columns = "ID,ID1,CName,CType,Freq,mandatory,Description";
    std::string values = std::to_string(id) + "," + std::to_string(parent) + "," + Q(name) + "," +
                         std::to_string(type) + "," + std::to_string(freq) + ",0," + Q(description);
    if (has_hide) {
      columns += ",HideFlag";
      values += "," + std::to_string(hide);
    }
    s.push_back("insert into TBCategory(" + columns + ") values(" + values + ")");
  };
  // IDs 6 and 7 change with the version: from 41000 they are hidden and described as system
  // presets, before that visible with no description.
  if (v >= 41000) {
    category(6, 0, "对账收入", 1, 0, "系统预置类目，不能修改删除", 1);
    category(7, 0, "对账支出", 2, 0, "系统预置类目，不能修改删除", 1);
  } else {
    category(6, 0, "调整收入", 1, 0, "", 0);
    category(7, 0, "调整支出", 2, 0, "", 0);
  }
  // Interest categories were hidden with the other low IDs by 4.03 and shown
  // again by 4.3.
  const int interest_hidden = v >= 40300 && v < 43000 ? 1 : 0;
  // Worked: v=40600 gives interest_hidden 1; v=43000 and v=40000 give 0, and v=40000 writes no
  // HideFlag at all. Frequencies 20 and 10 sit below every household category in the newer scheme.
  category(8, 0, "利息收入", 1, 20, "", interest_hidden);
  category(9, 0, "利息支出", 2, 10, "", interest_hidden);
  // IDs 20, 22, 23 and 24, all type 3, are hidden wherever HideFlag exists.
  category(20, 0, "证券买卖", 3, 0, "系统预置类目，不能修改删除", 1);
  category(22, 0, "投资收益", 3, 0, "系统预置类目，不能修改删除", 1);
  category(23, 0, "投资损失", 3, 0, "系统预置类目，不能修改删除", 1);
  category(24, 0, "股息红利", 3, 0, "系统预置类目，不能修改删除", 1);

  // Frequencies in list order: books before 4.05 counted down from 1000 in
  // steps of 2; later books in steps of 10 down to the interest categories.
  const auto& household = HouseholdCategories();
  // Forty for the list above; the frequency formulas rely on it.
  const int count = static_cast<int>(household.size());
  for (int i = 0; i < count; ++i) {
    const Category& c = household[i];
    // Worked with count 40: from 40500, i=0 gives 420 and i=39 gives 30, just above the interest
    // categories' 20 and 10; before 40500, i=0 gives 1000 and i=39 gives 922. Both schemes keep
    // the list order as descending frequency.
    const int freq = v < 40500 ? 1000 - 2 * i : (count - i) * 10 + 20;
    category(c.id, c.parent, c.name, c.type, freq, "", 0);
  }
  return s;
}

std::vector<std::string> OldBookSampleStatements(const std::string& version) {
  // Throws for unknown versions, like the other generators.
  const int v = VersionOf(version);
  std::vector<std::string> s;
  // From 50000 there is no sample: the result is an empty vector.
  if (v >= 50000) return s;
  // Before 4.06 names could begin or end with spaces; 4.06 replaced them.
  const bool spaces = v < 40600;
  // Picks the spaced form before 40600 and the underscore form from 40600, so each sample name
  // matches what a book of that version would hold.
  auto spaced = [&](const std::string& plain, const std::string& old) {
    return spaces ? old : plain;
  };

  // Persons: a private person and an institution.
  const std::string icon_col = v >= 40400 ? ",Icon" : "";
  // Icon column and value are appended only from 40400, matching TBPerson; person 2 has type 2 and
  // is the institution each sample account detail points to.
  auto person = [&](int id, const std::string& name, int type, int icon) {
    s.push_back("insert into TBPerson(ID,Name,Type,Address,[Connect],Birth,Sex" + icon_col +
                ") values(" + std::to_string(id) + "," + Q(name) + "," + std::to_string(type) +
                ",\"\",\"\",#1970-05-01#,1" + (v >= 40400 ? "," + std::to_string(icon) : "") + ")");
  };
  person(1, "张三", 1, -1);
  person(2, "中国工商银行", 2, 0);
  person(3, spaced("_李四_", " 李四 "), 1, -1);

  // Accounts.
  auto account = [&](int id, const std::string& name, int type) {
    // Every account gets currency 1, owner person 1 and Finished 0; HideFlag and WriteOff follow
    // the same thresholds as the TBStdAcct columns.
    std::string columns = "ID,Name,AcctType,cacct,CurrType,Description,Owner,Finished";
    std::string values =
        std::to_string(id) + "," + Q(name) + "," + std::to_string(type) + ",0,1,\"\",1,0";
    if (v >= 40400) {
      columns += ",HideFlag";
      values += ",0";
    }
    if (v >= 40600) {
      columns += ",WriteOff";
      values += ",0";
    }
    s.push_back("insert into TBStdAcct(" + columns + ") values(" + values + ")");
    // InstitutionID 2 is the sample institution; Password and Note are left out, so this insert
    // fits every version.
    s.push_back(
        "insert into TBAcctDetail(AcctID,InstitutionID,AcctNo,CardNo,ClientNo,Rate,Contact,"
        "Tele,BankID,IsOnline) values(" +
        std::to_string(id) + ",2,\"\",\"\",\"\",0,\"\",\"\",0,0)");
    s.push_back("insert into TBAcctState(AcctID,LastDownloadDate,OnlineBalance) values(" +
                std::to_string(id) + ",#2005-01-01#,0)");
  };
  // Account types are TBAcctType IDs from the preset list: 1, 2, 5 and 8.
  account(1, "我的现金", 1);
  account(2, "我的活期", 2);
  account(3, "我的定期存款", 5);
  account(4, spaced("__家用 存折_", "  家用 存折 "), 2);
  account(5, "我的股票", 8);
  s.push_back(
      "insert into TBSecurityAcct(AcctID,code1,code2,SecuAcctType) "
      "values(5,\"A123456789\",\"0123456789\",1)");
  // Worked: 10000 at 2.25 for 12 months earns 10000 × 2.25 / 100 = 225, giving EndAmount 10225;
  // HbRate holds the same 12-month rate for currency 1. RemindFlag column and value are added
  // together from 40600.
  s.push_back(std::string("insert into TBDepositAcct(AcctID,type,Term,InitSum,TaxDeduct,EndAmount,"
                          "BeginDate,EndDate,Yrate,InformDate") +
              (v >= 40600 ? ",RemindFlag" : "") +
              ") values(3,1,12,10000,0,10225,#2005-01-01#,#2006-01-01#,2.25,7" +
              (v >= 40600 ? ",1" : "") + ")");

  // Groups, with the duplicate relation rows older versions left behind:
  // account 2 and account 4 are in two groups each.
  s.push_back("insert into TBAcctGroup(ID,Name) values(1," + Q(spaced("_日常_", " 日常 ")) + ")");
  s.push_back("insert into TBAcctGroup(ID,Name) values(2,\"投资\")");
  // The pairs (2,1), (2,2), (4,1) and (4,2) give accounts 2 and 4 two relation rows each, which
  // the unkeyed TBAcctRelation accepts.
  for (const auto& [acct, group] :
       std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {4, 1}, {2, 2}, {5, 2}, {4, 2}}) {
    s.push_back("insert into TBAcctRelation(AcctID,GroupID) values(" + std::to_string(acct) + "," +
                std::to_string(group) + ")");
  }

  // Objects: a security, a household good and an open-end fund.
  s.push_back(
      "insert into TBStdTransObject(TransObjID,ObjectTypeID,ObjName) values(10,3,\"浦发银行\")");
  // CurrType column and value go in together from 44000; the name ends in a space or an underscore
  // by version.
  s.push_back("insert into TBSecurities(TransObjID,SecuName,SecuCode,SecuType" +
              std::string(v >= 44000 ? ",CurrType" : "") + ") values(10," +
              Q(spaced("浦发银行_", "浦发银行 ")) + ",\"600000\",1" + (v >= 44000 ? ",0" : "") +
              ")");
  // The price row refers to object 10 with MessureObjectID 1, the first currency object.
  s.push_back(
      "insert into TBStdPrice(PriceDate,ObjectID,MessureQuant,MessureObjectID,ObjectQuant) "
      "values(#2005-06-30#,10,9.5,1,1)");
  s.push_back(
      "insert into TBStdTransObject(TransObjID,ObjectTypeID,ObjName) values(11,2,\"电视机\")");
  // InitValue exists from 45000 and is written equal to Value, 3000.
  s.push_back("insert into TBPracObj(TransObjID,PracName,TypeID,[Value]" +
              std::string(v >= 45000 ? ",InitValue" : "") + ") values(11,\"电视机\",1,3000" +
              (v >= 45000 ? ",3000" : "") + ")");
  // From 49000 the object name carries the fund code after a \x04 byte. The literal is split in
  // two because a hex escape takes every following hex digit, so "\x04000001" would be read as one
  // escape.
  s.push_back("insert into TBStdTransObject(TransObjID,ObjectTypeID,ObjName) values(12,4," +
              Q(v >= 49000 ? std::string("华夏成长\x04"
                                         "000001")
                           : std::string("华夏成长")) +
              ")");
  // Code and ShortName repeat the two parts of the object name.
  s.push_back(
      "insert into TBOpenFund(TransObjID,FullName,ShortName,Code,FundType,CurrType) "
      "values(12,\"华夏成长证券投资基金\",\"华夏成长\",\"000001\",1,1)");

  // Transactions: an income and an expense with a long description, and a
  // planned rent payment.
  const bool line_desc = v >= 44000;
  // Writes exactly the header columns TransactionTable made for the version: summary columns only
  // when summary is set, and UpdateTime only with them and from 40600, the same conditions as the
  // create statement. Price, PersonID, Commission, TotalFee and ItemID are 0 and FIID empty.
  auto transaction = [&](const std::string& table, int id, int type, const std::string& date,
                         const std::string& description, int category, int acct,
                         const std::string& sum, bool summary) {
    std::string columns =
        "ID,TransType,TDate,Price,PersonID,Description,FIID,Commission,TotalFee,"
        "CategoryID,ItemID";
    std::string values = std::to_string(id) + "," + std::to_string(type) + ",#" + date + "#,0,0," +
                         Q(description) + ",\"\",0,0," + std::to_string(category) + ",0";
    if (summary) {
      columns += ",AcctNo1,AcctNo2,Sum1,Sum2,AssetID1,AssetID2";
      // AcctNo1 takes the account and Sum1 the signed sum; AssetID1 is written as 1, the same
      // value the lines put in TransObjectID.
      values += "," + std::to_string(acct) + ",0," + sum + ",0,1,0";
      if (v >= 40600) {
        columns += ",UpdateTime";
        // UpdateTime is the transaction date with a fixed time of day appended.
        values += ",#" + date + " 20:15:00#";
      }
    }
    s.push_back("insert into " + table + "(" + columns + ") values(" + values + ")");
  };
  // TransObjectID is 1 and Cost and ESum 0 on every line; Description is added only from 44000,
  // matching StatementTable.
  auto line = [&](const std::string& table, int id, int trans, int acct, int category,
                  const std::string& amount, const std::string& date,
                  const std::string& description) {
    std::string columns = "ID,TransID,AcctID,CategoryID,TransObjectID,Amount,Cost,ESum,TransDate";
    std::string values = std::to_string(id) + "," + std::to_string(trans) + "," +
                         std::to_string(acct) + "," + std::to_string(category) + ",1," + amount +
                         ",0,0,#" + date + "#";
    if (line_desc) {
      columns += ",Description";
      values += "," + Q(description);
    }
    s.push_back("insert into " + table + "(" + columns + ") values(" + values + ")");
  };
  // Each sample transaction gets two lines whose amounts cancel, here +5000 on account 2 and -5000
  // on AcctID -1, both under category 101.
  transaction("TBTransaction", 1, 1, "2005-03-10", "三月工资", 101, 2, "5000", true);
  line("TBStatement", 1, 1, 2, 101, "5000", "2005-03-10", "三月工资");
  line("TBStatement", 2, 1, -1, 101, "-5000", "2005-03-10", "三月工资");
  // Books of 4.4 and 4.5 kept only the first 50 characters on the lines.
  const std::string long_text = kLongDescription;
  // Below 46000 the lines get SubStrGbk's cut of the text, from 46000 the whole text; the header
  // keeps the whole text in every version, since its Description is text(255).
  const std::string kept = v < 46000 ? SubStrGbk(long_text, 1, 100) : long_text;
  transaction("TBTransaction", 2, 2, "2005-04-02", long_text, 136, 1, "-4680.5", true);
  line("TBStatement", 3, 2, 1, 136, "-4680.5", "2005-04-02", kept);
  line("TBStatement", 4, 2, -1, 136, "4680.5", "2005-04-02", kept);
  // The planned header gets summary columns only from 43000, matching TBPlanTransaction; its lines
  // take IDs 1 and 2 in TBPlanStatement, independent of TBStatement's IDs.
  transaction("TBPlanTransaction", 1, 2, "2005-05-01", "每月房租", 122, 2, "-1500", v >= 43000);
  line("TBPlanStatement", 1, 1, 2, 122, "-1500", "2005-05-01", "每月房租");
  line("TBPlanStatement", 2, 1, -1, 122, "1500", "2005-05-01", "每月房租");

  // A child category whose name carries the old leading space.
  s.push_back(std::string("insert into TBCategory(ID,ID1,CName,CType,Freq,mandatory,Description") +
              (v >= 40300 ? ",HideFlag" : "") + ") values(150,110," + Q(spaced("_夜宵", " 夜宵")) +
              ",2," + (v < 40500 ? "900" : "25") + ",0,\"\"" + (v >= 40300 ? ",0" : "") + ")");
  // The sample rests on BookPresetStatements having run: accounts use currency 1 and preset type
  // IDs, transactions use categories 101, 122 and 136, and category 150 sits under 110 with
  // frequency 900 or 25, below the household frequencies of its scheme.
  return s;
}

// Takes no version: the public tables have a single fixed shape.
std::vector<std::string> PublicDatabaseStatements() {
  std::vector<std::string> s;
  // Trading fees by market: commission, stamp duty, minimum commission,
  // transfer fee, extra fee, settlement rate and limit, exchange fee.
  s.push_back(
      "create table TbTransFee(ID AUTOINCREMENT, Market LONG, SecuType LONG, Name text(50), "
      "YJFL DOUBLE, YHSL DOUBLE, ZDYJ DOUBLE, GHF DOUBLE, FJF DOUBLE, JSFL DOUBLE, "
      "JSFSX DOUBLE, JYGF DOUBLE, CONSTRAINT TbTransFeeCSTR PRIMARY KEY(ID))");
  // The inserts leave ID out, so AUTOINCREMENT assigns it.
  s.push_back(
      "insert into TbTransFee(Market,SecuType,Name,YJFL,YHSL,ZDYJ,GHF,FJF,JSFL,JSFSX,JYGF) "
      "values(1,1,\"上海A股\",0.003,0.001,5,0.001,0,0,0,0.0000487)");
  s.push_back(
      "insert into TbTransFee(Market,SecuType,Name,YJFL,YHSL,ZDYJ,GHF,FJF,JSFL,JSFSX,JYGF) "
      "values(2,1,\"深圳A股\",0.003,0.001,5,0,0,0,0,0.0000487)");
  s.push_back(
      "insert into TbTransFee(Market,SecuType,Name,YJFL,YHSL,ZDYJ,GHF,FJF,JSFL,JSFSX,JYGF) "
      "values(1,2,\"上海B股\",0.003,0.001,1,0,0,0.0005,500,0)");
  // Closing prices: objtype 3 securities, 4 open-end funds; currtype is the
  // currency's transaction object.
  s.push_back(
      "create table TBSecuPrice(ID AUTOINCREMENT, objtype LONG, secucode text(20), "
      "secuname text(50), pricedate datetime, price currency, currtype LONG, "
      "objectquant currency, CONSTRAINT TBSecuPriceCSTR PRIMARY KEY(ID))");
  // Each row gives objtype, code, name, date and closing price; every row is written with currtype
  // 1 and objectquant 1.
  const char* prices[][5] = {
      {"3", "600000", "浦发银行", "2006-04-27", "10.35"},
      {"3", "600000", "浦发银行", "2006-04-28", "10.52"},
      {"3", "000002", "万科A", "2006-04-27", "6.02"},
      {"3", "000002", "万科A", "2006-04-28", "6.11"},
      {"4", "000001", "华夏成长", "2006-04-27", "1.0630"},
      {"4", "000001", "华夏成长", "2006-04-28", "1.0712"},
  };
  // The price goes in unquoted as a number and the date between # signs.
  for (const auto& p : prices) {
    s.push_back(std::string("insert into TBSecuPrice(objtype,secucode,secuname,pricedate,price,"
                            "currtype,objectquant) values(") +
                p[0] + "," + Q(p[1]) + "," + Q(p[2]) + ",#" + p[3] + "#," + p[4] + ",1,1)");
  }
  // Bank deposit rates in percent a year: deposit type 0 current, 1 fixed;
  // term in months.
  s.push_back(
      "create table HbRate(ID AUTOINCREMENT, CurrType LONG, DepoType LONG, DepoTime LONG, "
      "ARate DOUBLE, CONSTRAINT HbRateCSTR PRIMARY KEY(ID))");
  // Columns are CurrType, DepoType, DepoTime in months and the annual rate; currency types 1 to 3
  // match the currency IDs the presets write, and the 12-month fixed rate for currency 1 is the
  // sample deposit's 2.25.
  const char* rates[][4] = {
      {"1", "0", "0", "0.72"},  {"1", "1", "3", "1.71"}, {"1", "1", "6", "2.07"},
      {"1", "1", "12", "2.25"}, {"1", "1", "24", "2.7"}, {"1", "1", "36", "3.24"},
      {"1", "1", "60", "3.6"},  {"2", "1", "12", "2.5"}, {"3", "1", "12", "2.3"}};
  for (const auto& r : rates) {
    s.push_back(std::string("insert into HbRate(CurrType,DepoType,DepoTime,ARate) values(") + r[0] +
                "," + r[1] + "," + r[2] + "," + r[3] + ")");
  }
  return s;
}

}  // namespace quillo
