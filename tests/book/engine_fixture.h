/*
 * Gives each engine test its own temporary directory, holding a workgroup file and an empty book,
 * with one connection and one query opened on them in SetUp. BuildTestBook creates the book's
 * tables and rows in a single transaction. It then creates a separate public database with the
 * same workgroup, fills it, closes it, and links three of its tables into the book. The statement
 * lists are function-local statics, built once and shared by every test. Exec, Scalar and Rows all
 * use the single query_ member, and Scalar and Rows flatten results to text for comparison.
 */
#pragma once

// A small book for the engine tests: a workgroup file, a book with the tables
// the program's statements touch (created through the engine's own dialect),
// and a public database whose three tables are linked into the book.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/db_connect.h"
#include "book/lf_query.h"
#include "support/temp_dir.h"

namespace quillo::test {

// The book's tables as the desktop program's blank book has them (the columns
// the program reads and writes).
inline const std::vector<std::string>& TestBookTables() {
  // These column types set the limits the dialect tests check: HideFlag and WriteOff are byte,
  // TBStdAcct's Name is text(100), and Amount is currency.
  static const std::vector<std::string> kTables = {
      "create table TBSystem (ID integer constraint PK primary key, NameValue text(50), "
      "SysValue text(255))",
      "create table TBCurrency (ID integer constraint PK primary key, TransObjID integer, "
      "ChineseName text(50), EnglishAbbr text(10))",
      "create table TBAcctType (ID integer constraint PK primary key, Name text(50))",
      "create table TBTransType (ID integer constraint PK primary key, Name text(50))",
      "create table TBStdAcct (ID AUTOINCREMENT constraint PK primary key, Name text(100), "
      "AcctType integer, cacct integer, CurrType integer, Description text(255), Owner integer, "
      "HideFlag byte, Finished bit, WriteOff byte)",
      "create table TBAcctDetail (AcctID integer, InstitutionID integer, AcctNo text(50), "
      "CardNo text(50), ClientNo text(50), Rate double, Contact text(50), Tele text(20), "
      "BankID integer, IsOnline bit, [Password] text(20), [Note] text(200))",
      "create table TBAcctState (AcctID integer, LastDownloadDate datetime, OnlineBalance "
      "currency)",
      "create table TBAcctRelation (ID AUTOINCREMENT primary key, AcctID integer, GroupID "
      "integer)",
      "create table TBCreditCardAcct (AcctID integer, Limited currency)",
      "create table TBSecurityAcct (AcctID integer, code1 text(20), code2 text(20), "
      "SecuAcctType integer)",
      "create table TBDepositAcct (AcctID integer, type integer, Term integer, InitSum currency, "
      "TaxDeduct bit, EndAmount currency, BeginDate datetime, EndDate datetime, Yrate double, "
      "InformDate integer, RemindFlag byte)",
      "create table TBCategory (ID AUTOINCREMENT primary key, ID1 integer, CName text(50), "
      "CType integer, Freq integer, mandatory bit, Description text(255), HideFlag byte)",
      "create table TBPerson (ID AUTOINCREMENT primary key, Name text(50), Type integer, "
      "Address text(255), Connect text(100), Birth datetime, Sex integer, Icon integer)",
      "create table TBStdTransObject (TransObjID AUTOINCREMENT primary key, ObjectTypeID "
      "integer, ObjName text(50))",
      "create table TBSecurities (TransObjID integer, SecuName text(50), SecuCode text(20), "
      "SecuType integer, CurrType integer)",
      "create table TBOpenFund (TransObjID integer, Code text(20), FundName text(50))",
      "create table TBPracObj (TransObjID integer, InitValue currency, [Value] currency)",
      "create table TBStdPrice (ID AUTOINCREMENT primary key, PriceDate datetime, ObjectID "
      "integer, MessureQuant currency, MessureObjectID integer, ObjectQuant currency)",
      "create table TBTransaction (ID AUTOINCREMENT primary key, TransType integer, TDate "
      "datetime, UpdateTime datetime, Price currency, PersonID integer, Description text(255), "
      "FIID text(50), Commission currency, TotalFee currency, CategoryID integer, AcctNo1 "
      "integer, AcctNo2 integer, Sum1 currency, Sum2 currency, AssetID1 integer, AssetID2 "
      "integer, ItemID integer)",
      "create table TBStatement (ID AUTOINCREMENT primary key, TransID integer, AcctID integer, "
      "CategoryID integer, TransObjectID integer, Amount currency, Cost currency, ESum currency, "
      "TransDate datetime, Description text(100))",
      "create table TBPlanTransaction (ID AUTOINCREMENT primary key, TransType integer, "
      "Description text(255))",
      "create table TBPlanStatement (ID AUTOINCREMENT primary key, TransID integer, AcctID "
      "integer, TransObjectID integer, Description text(100))",
      "create table TBOldTransaction (ID AUTOINCREMENT primary key, Description text(255))",
      "create table TBOldStatement (ID AUTOINCREMENT primary key, TransID integer, AcctID "
      "integer, TransObjectID integer)",
      "create table TBSchedule (ID AUTOINCREMENT primary key, AcctID integer, Describe "
      "text(100), Begindate datetime, PlanTransId integer, EndFlag bit)",
      "create table TBRemindSetting (ID AUTOINCREMENT primary key, ObjectID integer, RemindType "
      "integer)",
      "create table TBBudget (ID AUTOINCREMENT primary key, Name text(50), Description "
      "text(255), CurrTypeID integer, BeginDate datetime, EndDate datetime, BudgetWay integer)",
  };
  return kTables;
}

// A few rows to read back.
inline const std::vector<std::string>& TestBookRows() {
  // The dialect tests depend on these rows. TBStdAcct gets IDs 1 (我的现金, AcctType 1) and 2 (我的股票,
  // AcctType 8) by AUTOINCREMENT. Both categories have CType 1, with Freq 3 and 1. The security's
  // TransObjID 1 and code 600000 tie it to the one TBStdTransObject row and to the public prices.
  // TBSystem ID 0 is the row that constant-only selects read.
  static const std::vector<std::string> kRows = {
      "insert into TBSystem (ID, NameValue, SysValue) values (0, \"4.9\", \"5.0\")",
      "insert into TBSystem (ID, NameValue, SysValue) values (3, \" \", \"\")",
      "insert into TBStdAcct (Name, AcctType, cacct, CurrType, Owner, HideFlag, Finished, "
      "WriteOff) values (\"我的现金\", 1, 0, 1, 0, 0, False, 0)",
      "insert into TBStdAcct (Name, AcctType, cacct, CurrType, Owner, HideFlag, Finished, "
      "WriteOff) values (\"我的股票\", 8, 1, 1, 0, 0, False, 0)",
      "insert into TBCategory (ID1, CName, CType, Freq, mandatory, HideFlag) values (0, "
      "\"工资\", 1, 3, False, 0)",
      "insert into TBCategory (ID1, CName, CType, Freq, mandatory, HideFlag) values (1, "
      "\"奖金\", 1, 1, False, 0)",
      "insert into TBStdTransObject (ObjectTypeID, ObjName) values (3, \"ABC\")",
      "insert into TBSecurities (TransObjID, SecuName, SecuCode, SecuType, CurrType) values "
      "(1, \"ABC\", \"600000\", 1, 1)",
  };
  return kRows;
}

// The public database's three tables.
inline const std::vector<std::string>& PublicTables() {
  // Two prices for code 600000 on consecutive days let the price-refresh case check that only the
  // later one, 11.25, is copied.
  static const std::vector<std::string> kTables = {
      "create table TbTransFee (ID AUTOINCREMENT primary key, Name text(50), Rate double)",
      "create table TBSecuPrice (objtype integer, secucode text(20), pricedate datetime, price "
      "currency, currtype integer, objectquant currency)",
      "create table HbRate (CurrType integer, DepoType integer, DepoTime integer, ARate double)",
      "insert into TBSecuPrice values (3, \"600000\", #2024-01-30#, 10.5, 1, 1)",
      "insert into TBSecuPrice values (3, \"600000\", #2024-01-31#, 11.25, 1, 1)",
      "insert into HbRate values (1, 1, 12, 0.0275)",
  };
  return kTables;
}

// Runs statements on an open connection; each must succeed.
inline void RunAll(TDBConnect& connect, const std::vector<std::string>& statements) {
  // A local query, so running a list leaves the fixture's query_ untouched. An ASSERT inside this
  // void helper returns only from RunAll, not from the test that called it.
  TBaseQuery q;
  q.SetConnection(&connect);
  for (const std::string& sql : statements) ASSERT_TRUE(q.ExecSQL(sql)) << sql;
}

// A workgroup file, an empty book and an open connection to it.
class EngineTest : public ::testing::Test {
 protected:
  // Runs before each test. It creates both files in this fixture's own directory, then sets the
  // workgroup, then the database, opens the connection, and binds query_ to it.
  void SetUp() override {
    CreateEmptyDatabase(Workgroup());
    CreateEmptyDatabase(BookPath());
    connect_.SetWorkgroupFile(Workgroup());
    connect_.SetDatabase(BookPath());
    connect_.Open();
    query_.SetConnection(&connect_);
  }

  // Fixed names inside dir_, so SetUp and BuildTestBook always agree on which files they use.
  std::string Workgroup() const { return dir_.File("lf.mdw"); }
  std::string BookPath() const { return dir_.File("book.lf4"); }

  // The test book: tables, rows, and the public database linked.
  void BuildTestBook() {
    // The book's tables and rows are created and committed in one transaction before any link
    // exists.
    ASSERT_TRUE(connect_.BeginTrans());
    RunAll(connect_, TestBookTables());
    RunAll(connect_, TestBookRows());
    ASSERT_TRUE(connect_.CommitTrans());
    // The public database sits in the same directory and uses the same workgroup file; it is
    // filled, committed and closed before its tables are linked.
    const std::string pub = dir_.File("lflink.mdb");
    CreateEmptyDatabase(pub);
    TDBConnect public_db;
    public_db.SetWorkgroupFile(Workgroup());
    public_db.SetDatabase(pub);
    public_db.Open();
    ASSERT_TRUE(public_db.BeginTrans());
    RunAll(public_db, PublicTables());
    ASSERT_TRUE(public_db.CommitTrans());
    public_db.Close();
    // Queries later spell these names in other letter cases, such as HBRate and tbsecuprice.
    for (const char* name : {"TbTransFee", "TBSecuPrice", "HbRate"}) LinkTable(connect_, pub, name);
  }

  bool Exec(const std::string& sql) { return query_.ExecSQL(sql); }

  // The first column of the first row as text; "<fail>" when the statement
  // fails and "<none>" when it gives no row.
  std::string Scalar(const std::string& sql) {
    if (!query_.OpenSQL(sql)) return "<fail>";
    if (query_.RecordCount() == 0) return "<none>";
    // Only the first row's first column is read; any other rows and columns are ignored.
    std::string s = query_.Fields(0)->AsString();
    query_.Close();
    return s;
  }

  // Every row, columns joined by '|', rows by ';'.
  std::string Rows(const std::string& sql) {
    // A query with no rows gives empty text, which the dialect cases use as the expected value
    // when nothing must match.
    if (!query_.OpenSQL(sql)) return "<fail>";
    std::string out;
    for (; !query_.Eof(); query_.Next()) {
      // The separator goes before every row but the first. For example, rows (1, 0) and (2, 7)
      // give "1|0;2|7".
      if (!out.empty()) out += ";";
      for (int i = 0; i < query_.FieldCount(); ++i) {
        if (i) out += "|";
        // Nulls are written as NULL so that expectations such as "4|NULL" can tell them apart from
        // empty text.
        out += query_.Fields(i)->IsNull() ? "NULL" : query_.Fields(i)->AsString();
      }
    }
    query_.Close();
    return out;
  }

  // Declared before connect_ and query_, so it is constructed first and destroyed last, and the
  // directory outlives the connection.
  TempDir dir_;
  TDBConnect connect_;
  TBaseQuery query_;
};

}  // namespace quillo::test
