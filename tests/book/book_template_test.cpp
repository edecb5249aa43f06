/*
 * Checks the blank book that CreateBookFile writes, the older structures it can still write by
 * version, the public database file and the version-number parsing. Each test creates its books in
 * a TempDir and reads them back through a PlainBookConnection, using TablesOf and ColumnsOf for
 * the schema and Rows or Value for preset data. Schema lookups go through Has, which folds the
 * wanted name's case before comparing. The older-book tests tie each table, column or widened
 * width to the version that adds it, so a book is expected to have a feature exactly when its
 * BookVersionNumber is at least that of the adding step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "book/book_files.h"
#include "book/book_template.h"
#include "book/book_version.h"
#include "book/engine_error.h"
#include "platform/case_fold.h"
#include "platform/file_io.h"
#include "support/book_fixture.h"

namespace quillo {
namespace {

using test::ColumnsOf;
using test::PlainBookConnection;
using test::TablesOf;
using test::TempDir;

// Only the searched name is folded, so a match is found only when the list already holds its names
// in folded form; an empty list never matches.
bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), FoldCase(name)) != names.end();
}

// Every table and column the ledger, the sync and the book lifecycle read or
// write.
const std::map<std::string, std::vector<std::string>>& LedgerColumns() {
  // Built once on first use and shared by every caller; iterating the std::map visits the tables
  // in string order, not in the order written here.
  static const std::map<std::string, std::vector<std::string>> columns = {
      {"TBSystem", {"ID", "NameValue", "SysValue"}},
      {"TBCurrency", {"ID", "TransObjID", "ChineseName", "EnglishAbbr"}},
      {"TBAcctType", {"ID", "Name"}},
      {"TBTransType", {"ID", "Name"}},
      {"TBStdAcct",
       {"ID", "Name", "AcctType", "cacct", "CurrType", "Description", "Owner", "HideFlag",
        "Finished", "WriteOff"}},
      {"TBAcctDetail",
       {"AcctID", "InstitutionID", "AcctNo", "CardNo", "ClientNo", "Rate", "Contact", "Tele",
        "BankID", "IsOnline", "Password", "Note"}},
      {"TBAcctState", {"AcctID", "LastDownloadDate", "OnlineBalance"}},
      {"TBAcctRelation", {"AcctID", "GroupID"}},
      {"TBCreditCardAcct", {"AcctID", "Limited"}},
      {"TBSecurityAcct", {"AcctID", "code1", "code2", "SecuAcctType"}},
      {"TBDepositAcct",
       {"AcctID", "type", "Term", "InitSum", "TaxDeduct", "EndAmount", "BeginDate", "EndDate",
        "Yrate", "InformDate", "RemindFlag"}},
      {"TBDebtAcct",
       {"AcctID", "Creditor", "Cautionern", "PayFreq", "PayMode", "BeginDate", "EndDate",
        "AssetAcctID", "CorpusSum", "Times", "AnnualRate", "PaySum", "PaidTimes", "RemainSum"}},
      {"TBDebtRate", {"ID", "AcctID", "TDate", "Rate"}},
      {"TBInsure",
       {"AcctID", "Owner", "Beneficiary", "Insurer", "Institution", "Amount", "BeginDate",
        "EndDate", "Years", "IsForLife", "InsureType", "AsSave"}},
      {"TBInsureAcctInfo",
       {"ID", "AcctID", "City", "NetFlag", "InsuranceCardNo", "Balance", "PersonID",
        "IdentityCardNo", "JobDate", "Employment", "FirstInsuranceDate", "DeclareSalary",
        "PaySalary", "OverDate", "OverCausation", "LocateFlag", "Accrual"}},
      {"TBAssetAcct",
       {"AcctID", "AssetName", "AssetValue", "AssetCalueCurrency", "AssetType", "DebtAcctID"}},
      {"TBAcctTransFee",
       {"ID", "AcctID", "Type", "YJFL", "YHSL", "ZDYJ", "GHF", "FJF", "JSFL", "JSFSX", "JYGF"}},
      {"TBCategory",
       {"ID", "ID1", "CName", "CType", "Freq", "mandatory", "Description", "HideFlag"}},
      {"TBPerson", {"ID", "Name", "Type", "Address", "Connect", "Birth", "Sex", "Icon"}},
      {"TBStdTransObject", {"TransObjID", "ObjectTypeID", "ObjName"}},
      {"TBSecurities", {"TransObjID", "SecuName", "SecuCode", "SecuType", "CurrType"}},
      {"TBStdPrice", {"PriceDate", "ObjectID", "MessureQuant", "MessureObjectID", "ObjectQuant"}},
      {"TBTransaction",
       {"ID", "TransType", "TDate", "UpdateTime", "Price", "PersonID", "Description", "FIID",
        "Commission", "TotalFee", "CategoryID", "AcctNo1", "AcctNo2", "Sum1", "Sum2", "AssetID1",
        "AssetID2", "ItemID"}},
      {"TBStatement",
       {"ID", "TransID", "AcctID", "CategoryID", "TransObjectID", "Amount", "Cost", "ESum",
        "TransDate", "Description"}},
      {"TBPlanTransaction", {"ID", "TransType", "TDate", "UpdateTime", "AcctNo1", "Sum2"}},
      {"TBPlanStatement", {"ID", "TransID", "AcctID", "TransObjectID", "Description"}},
      {"TBOldTransaction", {"ID", "TransType", "AcctNo1"}},
      {"TBOldStatement", {"ID", "TransID", "AcctID", "TransObjectID"}},
      {"TBSchedule",
       {"ID", "AcctID", "Describe", "Begindate", "Cyc", "Frequency", "Type", "RepeatTimes",
        "AheadDays", "PlanTransId", "AutoExecute", "ExcutedTimes", "Endflag"}},
      {"TBRemindSetting", {"ID", "ObjectID", "RemindType"}},
      {"TBAcctGroup", {"ID", "Name"}},
      {"TBBudget",
       {"ID", "Name", "Description", "CurrTypeID", "BeginDate", "EndDate", "BudgetWay"}},
      {"TBOpenFund", {"TransObjID", "FullName", "ShortName", "Code"}},
      {"TBPracObj", {"TransObjID", "PracName", "Value", "InitValue"}},
      {"TBPracType", {"ID", "TypeName"}},
      {"TBDebtObject", {"TransObjID"}},
      {"TBMemoTemp", {"ID", "IsSys", "IsHiden", "Name"}},
      {"TBGoalSetting", {"ID", "BeginDate", "EndDate", "GoalValue", "GoalType", "Name"}},
      {"TBGoalAcctRelation", {"ID", "GoalID", "AcctID"}},
  };
  return columns;
}

TEST(BookTemplate, BlankBookHasEveryLedgerTableAndColumn) {
  TempDir dir;
  CreateBookFile(dir.File("blank.lf4"));
  PlainBookConnection book(dir.File("blank.lf4"));
  const auto tables = TablesOf(book.Connect());
  for (const auto& [table, columns] : LedgerColumns()) {
    // ASSERT ends the test at the first missing table, so that table's columns are never looked
    // up.
    ASSERT_TRUE(Has(tables, table)) << table;
    const auto present = ColumnsOf(book.Connect(), table);
    for (const std::string& column : columns)
      EXPECT_TRUE(Has(present, column)) << table << "." << column;
  }
}

TEST(BookTemplate, BlankBookPresetRows) {
  TempDir dir;
  CreateBookFile(dir.File("blank.lf4"));
  PlainBookConnection book(dir.File("blank.lf4"));
  // Row ID 0 holds the structure version in both value columns; cells compare as text, so an empty
  // SysValue must be the empty string.
  EXPECT_EQ(book.Rows("select ID, NameValue, SysValue from TBSystem order by ID"),
            (std::vector<std::vector<std::string>>{
                {"0", "5.0", "5.0"}, {"1", "1", ""}, {"3", " ", ""}, {"6", " ", "4"}}));
  // Each currency must join to a transaction object of type 1 with the same name, through
  // TransObjID.
  EXPECT_EQ(
      book.Rows("select c.ID, c.ChineseName, o.ObjectTypeID, o.ObjName from TBCurrency c, "
                "TBStdTransObject o where c.TransObjID=o.TransObjID order by c.ID"),
      (std::vector<std::vector<std::string>>{
          {"1", "人民币", "1", "人民币"}, {"2", "美元", "1", "美元"}, {"3", "港币", "1", "港币"}}));
  EXPECT_EQ(
      book.Value("select ObjName from TBStdTransObject where TransObjID=4 and ObjectTypeID=6"),
      "标准黄金");
  // A count of 15 over IDs 1 to 15 means every ID in that range is present, with no gaps.
  EXPECT_EQ(book.Value("select count(*) from TBAcctType where ID between 1 and 15"), "15");
  EXPECT_EQ(book.Value("select Name from TBAcctType where ID=11"), "家居物品");
  EXPECT_EQ(book.Value("select count(*) from TBTransType where ID between 0 and 59"), "60");
  EXPECT_EQ(book.Value("select Name from TBTransType where ID=59"), "银行理财产品到期");

  // The hidden balance-adjustment categories and the investment categories
  // the transaction kinds write.
  EXPECT_EQ(book.Rows("select ID, CName, CType, HideFlag, Description from TBCategory where ID in "
                      "(6,7) order by ID"),
            (std::vector<std::vector<std::string>>{
                {"6", "对账收入", "1", "1", "系统预置类目，不能修改删除"},
                {"7", "对账支出", "2", "1", "系统预置类目，不能修改删除"}}));
  // IDs 20, 22, 23 and 24 must all exist and all have CType 3.
  EXPECT_EQ(book.Value("select count(*) from TBCategory where ID in (20,22,23,24) and CType=3"),
            "4");
  // A household set: top-level income and expense categories with children
  // of the same type.
  EXPECT_GE(
      std::stoi(book.Value("select count(*) from TBCategory where ID1=0 and CType=1 and ID>=100")),
      3);
  EXPECT_GE(
      std::stoi(book.Value("select count(*) from TBCategory where ID1=0 and CType=2 and ID>=100")),
      8);
  // The self-join pairs each child with its parent through ID1; any pair whose types differ breaks
  // the rule, so the count must be 0.
  EXPECT_EQ(book.Value("select count(*) from TBCategory a, TBCategory b where a.ID1=b.ID and "
                       "a.CType<>b.CType"),
            "0");
}

// What each older structure lacks; each later step adds it.
struct Lack {
  const char* table;
  const char* column;  // nullptr: the whole table
  // Version string of the adding step, compared through BookVersionNumber, so "4.1" (41000) counts
  // as later than "4.06" (40600).
  const char* added_by;
};

TEST(BookTemplate, OlderBooksLackWhatLaterStepsAdd) {
  // A row is expected present exactly when the book's version is at least its added_by; e.g. a 4.1
  // book (41000) must have TBTransaction.UpdateTime (40600) but not TBMemoTemp (42000).
  const Lack lacks[] = {
      {"TBCategory", "HideFlag", "4.03"},
      {"TBStdAcct", "HideFlag", "4.04"},
      {"TBAcctDetail", "Password", "4.04"},
      {"TBAcctDetail", "Note", "4.04"},
      {"TBPerson", "Icon", "4.04"},
      {"TBStdAcct", "WriteOff", "4.06"},
      {"TBDepositAcct", "RemindFlag", "4.06"},
      {"TBTransaction", "UpdateTime", "4.06"},
      {"TBDebtRate", nullptr, "4.06"},
      {"TBAcctTransFee", nullptr, "4.06"},
      {"TBBeta", nullptr, "4.06"},
      {"TBMemoTemp", nullptr, "4.2"},
      {"TBGoalSetting", nullptr, "4.2"},
      {"TBGoalAcctRelation", nullptr, "4.2"},
      {"TBPlanTransaction", "AcctNo1", "4.3"},
      {"TBPlanTransaction", "UpdateTime", "4.3"},
      {"TBSecurities", "CurrType", "4.4"},
      {"TBStatement", "Description", "4.4"},
      {"TBPlanStatement", "Description", "4.4"},
      {"TBPracObj", "InitValue", "4.5"},
      {"TBInsureAcctInfo", nullptr, "4.7"},
  };
  TempDir dir;
  // Each version gets its own file name, since creation refuses an existing file.
  for (const std::string& version : KnownBookVersions()) {
    const std::string path = dir.File("v" + version + ".lf4");
    CreateBookFile(path, version);
    PlainBookConnection book(path);
    // The version written into TBSystem row 0 must match the one asked for, character for
    // character.
    EXPECT_EQ(book.Value("select SysValue from TBSystem where ID=0"), version);
    const auto tables = TablesOf(book.Connect());
    for (const Lack& lack : lacks) {
      const bool expected = BookVersionNumber(version) >= BookVersionNumber(lack.added_by);
      // A null column checks the table list; otherwise the table's columns are read afresh for
      // each entry of lacks.
      const bool present = lack.column == nullptr
                               ? Has(tables, lack.table)
                               : Has(ColumnsOf(book.Connect(), lack.table), lack.column);
      EXPECT_EQ(present, expected)
          << version << " " << lack.table << "." << (lack.column ? lack.column : "*");
    }
    // Gold came with 4.8.
    EXPECT_EQ(book.Value("select count(*) from TBAcctType where ID in (14,15)"),
              BookVersionNumber(version) >= 48000 ? "2" : "0")
        << version;
  }
}

// The columns later steps widen are narrower in older books.
TEST(BookTemplate, OlderBooksHaveTheNarrowerColumns) {
  struct Widened {
    const char* statement;
    const char* widened_by;
  };
  // Each update writes a text of fixed length, 50 characters for FIID and AcctNo and 100 for Name
  // and Connect; an older book must refuse it and a newer one accept it.
  const std::string fiid = "update TBTransaction set FIID=\"" + std::string(50, 'F') + "\"";
  const std::string name = "update TBStdAcct set Name=\"" + std::string(100, 'N') + "\"";
  const std::string connect = "update TBPerson set [Connect]=\"" + std::string(100, 'C') + "\"";
  const std::string acct_no = "update TBAcctDetail set AcctNo=\"" + std::string(50, '7') + "\"";
  const std::vector<std::pair<std::string, const char*>> widened = {
      {fiid, "5.0"}, {name, "4.2"}, {connect, "4.1"}, {acct_no, "4.2"}};
  TempDir dir;
  // The four versions straddle the widening steps: 4.06 predates all of them, 4.1 already has the
  // wider Connect, 4.9 has all but FIID, and 5.0 has all four.
  for (const std::string version : {"4.06", "4.1", "4.9", "5.0"}) {
    const std::string path = dir.File("w" + version + ".lf4");
    CreateBookFile(path, version);
    PlainBookConnection book(path);
    // Only the 5.0 book gets rows, so its accepted updates really write one; in the older books
    // the tables stay empty and the long text must still be refused.
    if (version == "5.0") {
      book.Exec("insert into TBStdAcct(Name) values(\"a\")");
      book.Exec("insert into TBPerson(Name) values(\"p\")");
      book.Exec("insert into TBAcctDetail(AcctID) values(1)");
      book.Exec("insert into TBTransaction(TransType) values(1)");
    }
    for (const auto& [statement, by] : widened) {
      // E.g. for 4.9 and FIID: 49000 < 50000, so the update must throw an EngineError.
      const bool wide = BookVersionNumber(version) >= BookVersionNumber(by);
      if (wide) {
        EXPECT_NO_THROW(book.Exec(statement)) << version << ": " << statement;
      } else {
        EXPECT_THROW(book.Exec(statement), EngineError) << version << ": " << statement;
      }
    }
  }
}

TEST(BookTemplate, CreationNeverTouchesAnExistingFileAndRejectsUnknownVersions) {
  TempDir dir;
  test::WriteFile(dir.File("there.lf4"), "not a book");
  // The existing file is refused with an EngineError and its bytes stay as written.
  EXPECT_THROW(CreateBookFile(dir.File("there.lf4")), EngineError);
  EXPECT_EQ(ReadWholeFile(dir.File("there.lf4")).value_or(""), "not a book");
  // An unknown version is rejected as an invalid argument and leaves no file behind.
  EXPECT_THROW(CreateBookFile(dir.File("odd.lf4"), "4.35"), std::invalid_argument);
  EXPECT_FALSE(std::filesystem::exists(dir.File("odd.lf4")));
}

TEST(BookTemplate, PublicDatabaseHasItsThreeTables) {
  TempDir dir;
  CreatePublicDatabaseFile(dir.File("lflink.mdb"));
  PlainBookConnection db(dir.File("lflink.mdb"));
  const auto tables = TablesOf(db.Connect());
  // Every name LinkedTableNames returns must be a table of the public database, compared
  // case-folded.
  for (const std::string& table : LinkedTableNames()) EXPECT_TRUE(Has(tables, table)) << table;
  // The file also carries preset rows; these two values pin one security price and one rate row.
  EXPECT_EQ(db.Value("select max(price) from TBSecuPrice where secucode=\"600000\""), "10.52");
  EXPECT_EQ(db.Value("select ARate from HbRate where CurrType=1 and DepoType=1 and DepoTime=12"),
            "2.25");
}

TEST(BookVersion, NumbersRoundAndRejectNonNumbers) {
  EXPECT_EQ(BookVersionNumber("4.06"), 40600);
  // Surrounding spaces are ignored and the value is multiplied by 10000, so "4.15" becomes 41500
  // and "4.1" becomes 41000.
  EXPECT_EQ(BookVersionNumber(" 4.15 "), 41500);
  EXPECT_EQ(BookVersionNumber("5"), 50000);
  EXPECT_EQ(BookVersionNumber("4.03"), 40300);
  EXPECT_EQ(BookVersionNumber("4.1"), 41000);
  // Empty text, words, a second point, an exponent and infinity all throw std::invalid_argument,
  // so only plain decimals are read.
  for (const char* bad : {"", "abc", "4.0.1", "1e3", "inf"}) {
    EXPECT_THROW(BookVersionNumber(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace quillo
