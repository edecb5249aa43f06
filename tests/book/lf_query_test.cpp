// Queries and their row sets: what a static client cursor gives.

#include "book/lf_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/engine_error.h"
#include "engine_fixture.h"

namespace quillo::test {
namespace {

// A query never opened reports -1 rows, returns null for any field name instead of throwing, and
// tolerates navigation with Eof true.
TEST_F(EngineTest, AClosedQueryHasNoCountAndNoFields) {
  BuildTestBook();
  TBaseQuery q;
  q.SetConnection(&connect_);
  EXPECT_FALSE(q.Active());
  EXPECT_EQ(q.RecordCount(), -1);
  EXPECT_EQ(q.FieldByName("ID"), nullptr);
  q.First();
  q.Next();
  EXPECT_TRUE(q.Eof());
}

// Failing statements return false rather than throwing, and the failed OpenSQL leaves the query
// inactive; the same object then opens normally and sees the test book's two accounts.
TEST_F(EngineTest, ARejectedStatementIsFalseAndTheQueryStaysUsable) {
  BuildTestBook();
  TBaseQuery q;
  q.SetConnection(&connect_);
  EXPECT_FALSE(q.ExecSQL("update TBNothing set X=1"));
  EXPECT_FALSE(q.OpenSQL("select from where"));
  EXPECT_FALSE(q.Active());
  EXPECT_TRUE(q.OpenSQL("select * from TBStdAcct order by ID"));
  EXPECT_EQ(q.RecordCount(), 2);
}

// ExecSQL drops the current row set, so RecordCount goes back to -1; code that reads fields after
// an ExecSQL has to reopen first.
TEST_F(EngineTest, ExecSqlClosesAnOpenRowSet) {
  BuildTestBook();
  TBaseQuery q;
  q.SetConnection(&connect_);
  ASSERT_TRUE(q.OpenSQL("select * from TBStdAcct"));
  ASSERT_TRUE(q.Active());
  EXPECT_TRUE(q.ExecSQL("update TBStdAcct set Owner=1"));
  EXPECT_FALSE(q.Active());
  EXPECT_EQ(q.RecordCount(), -1);
}

TEST_F(EngineTest, WalkingRowsAndReadingFieldsByType) {
  BuildTestBook();
  ASSERT_TRUE(
      Exec("insert into TBTransaction (TDate, Price, Description) values "
           "(#2024-01-31 10:30:00#, 12.3456, \"x\")"));
  TBaseQuery q;
  q.SetConnection(&connect_);
  ASSERT_TRUE(q.OpenSQL("select * from TBTransaction"));
  ASSERT_EQ(q.RecordCount(), 1);
  // Field names match regardless of case. Currency::FromRaw takes ten-thousandths, so 12.3456 is
  // 123456.
  EXPECT_EQ(q.FieldByName("price")->AsCurrency(), Currency::FromRaw(123456));
  EXPECT_EQ(q.FieldByName("Price")->AsString(), "12.3456");
  EXPECT_EQ(q.FieldByName("TDate")->AsString(), "2024-01-31 10:30:00");
  // 10:30 is 10.5 / 24 = 0.4375 of a day, added to the day serial.
  EXPECT_DOUBLE_EQ(q.FieldByName("TDate")->AsDateTime(), 45322.4375);
  EXPECT_TRUE(q.FieldByName("PersonID")->IsNull());
  // A null integer field reads as 0 while IsNull stays true, so callers must check IsNull to tell
  // them apart.
  EXPECT_EQ(q.FieldByName("PersonID")->AsInteger(), 0);
  // The text column was created without a size and reports 255.
  EXPECT_EQ(q.FieldByName("Description")->Size(), 255);
  // On an open query an unknown name throws EngineError, unlike the closed query above, which
  // returns null.
  EXPECT_THROW(q.FieldByName("Nothing"), EngineError);

  ASSERT_TRUE(q.OpenSQL("select ID, Name, Finished from TBStdAcct order by ID"));
  std::vector<std::string> names;
  for (q.First(); !q.Eof(); q.Next()) names.push_back(q.FieldByName("Name")->AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"我的现金", "我的股票"}));
  q.First();
  // A yes/no field reads as the text "False" or "True".
  EXPECT_EQ(q.FieldByName("Finished")->AsString(), "False");
  EXPECT_FALSE(q.FieldByName("Finished")->AsBoolean());
}

TEST_F(EngineTest, LookupStringAndHasRows) {
  BuildTestBook();
  TBaseQuery q;
  q.SetConnection(&connect_);
  // LookupString gives an empty string both when no row matches and when the statement fails, and
  // leaves the query closed; HasRows likewise returns false in both cases.
  EXPECT_EQ(q.LookupString("select Name from TBStdAcct where ID=2", "Name"), "我的股票");
  EXPECT_EQ(q.LookupString("select Name from TBStdAcct where ID=99", "Name"), "");
  EXPECT_EQ(q.LookupString("select Name from TBNothing", "Name"), "");
  EXPECT_FALSE(q.Active());
  EXPECT_TRUE(q.HasRows("select * from TBStdAcct"));
  EXPECT_FALSE(q.HasRows("select * from TBStdAcct where ID=99"));
  EXPECT_FALSE(q.HasRows("select * from TBNothing"));
  EXPECT_FALSE(q.Active());
}

TEST_F(EngineTest, EditAndPostWriteThroughWithTheColumnRules) {
  BuildTestBook();
  TBaseQuery q;
  q.SetConnection(&connect_);
  ASSERT_TRUE(q.OpenSQL("select * from TBStdAcct where ID=1"));
  q.Edit();
  q.FieldByName("Description")->SetAsString("new");
  q.FieldByName("Finished")->SetAsString("True");
  q.FieldByName("HideFlag")->SetAsInteger(1);
  q.Post();
  // Post runs values through the column rules: "True" in a yes/no column is stored as -1, in the
  // field and in the table; "Finished + 0" forces the numeric reading in Rows.
  EXPECT_EQ(q.FieldByName("Finished")->Value(), DbValue(std::int64_t{-1}));
  EXPECT_EQ(Rows("select Description, Finished + 0, HideFlag from TBStdAcct where ID=1"),
            "new|-1|1");

  ASSERT_TRUE(q.OpenSQL("select * from TBStdAcct where ID=1"));
  q.Edit();
  // 300 is outside the byte range 0..255, so Post throws; Cancel restores the field to the stored
  // 1 and the table is unchanged.
  q.FieldByName("HideFlag")->SetAsInteger(300);  // a byte
  EXPECT_THROW(q.Post(), EngineError);
  q.Cancel();
  EXPECT_EQ(q.FieldByName("HideFlag")->AsInteger(), 1);
  EXPECT_EQ(Scalar("select HideFlag from TBStdAcct where ID=1"), "1");

  // A field written outside edit state is refused.
  EXPECT_THROW(q.FieldByName("HideFlag")->SetAsInteger(2), EngineError);
}

// After Append and Post the row holds the new autoincrement key and the column default (Bit
// default no reads 0). A refused append followed by Cancel adds no row, and Append on a closed
// query throws, unlike OpenSQL and ExecSQL, which return false.
TEST_F(EngineTest, AppendGetsTheNewKeyAndDefaults) {
  BuildTestBook();
  ASSERT_TRUE(
      Exec("create table TBMemoTemp(ID AUTOINCREMENT, Memo text(10), IsSys Bit Default "
           "no, CONSTRAINT TBMemoTempCSTR PRIMARY KEY(ID))"));
  TBaseQuery q;
  q.SetConnection(&connect_);
  ASSERT_TRUE(q.OpenSQL("select * from TBMemoTemp"));
  q.Append();
  EXPECT_FALSE(q.Eof());
  q.FieldByName("Memo")->SetAsString("a");
  q.Post();
  EXPECT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 1);
  EXPECT_EQ(q.FieldByName("IsSys")->AsInteger(), 0);

  q.Append();
  q.FieldByName("Memo")->SetAsString("far too long for ten");
  EXPECT_THROW(q.Post(), EngineError);
  q.Cancel();
  EXPECT_EQ(Scalar("select Count(*) from TBMemoTemp"), "1");

  TBaseQuery closed;
  closed.SetConnection(&connect_);
  EXPECT_THROW(closed.Append(), EngineError);
}

// Fields of a row set drawn from two tables can be set in edit state, but Post throws.
TEST_F(EngineTest, AJoinedRowSetIsReadOnly) {
  BuildTestBook();
  TBaseQuery q;
  q.SetConnection(&connect_);
  ASSERT_TRUE(q.OpenSQL("select a.ID, b.SecuCode from TBStdAcct a, TBSecurities b"));
  q.Edit();
  q.FieldByName("SecuCode")->SetAsString("x");
  EXPECT_THROW(q.Post(), EngineError);
}

// Several keys take a semicolon-separated field list with values in the same order. A failed
// Locate leaves the cursor on the row it was on (ID 1). By default matching ignores case,
// including Ö and ö; partial_key lets a leading part of the value match, and turning
// case_insensitive off makes the lowercase search fail.
TEST_F(EngineTest, LocateFindsByKeys) {
  BuildTestBook();
  TBaseQuery q;
  q.SetConnection(&connect_);
  ASSERT_TRUE(q.OpenSQL("select * from TBCategory order by ID"));
  EXPECT_TRUE(q.Locate("CName", {DbValue("奖金")}));
  EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 2);
  EXPECT_TRUE(q.Locate("ID1;CType", {DbValue(0), DbValue("1")}));
  EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 1);
  EXPECT_FALSE(q.Locate("CName", {DbValue("nothing")}));
  EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 1);
  ASSERT_TRUE(q.ExecSQL("insert into TBPerson (Name) values (\"Ölfeld\")"));
  ASSERT_TRUE(q.OpenSQL("select * from TBPerson"));
  TLocateOptions partial;
  partial.partial_key = true;
  EXPECT_TRUE(q.Locate("Name", {DbValue("öl")}, partial));
  TLocateOptions exact_case;
  exact_case.case_insensitive = false;
  EXPECT_FALSE(q.Locate("Name", {DbValue("ölfeld")}, exact_case));
}

TEST_F(EngineTest, AddColumnAndAlterColumn) {
  BuildTestBook();
  TBaseQuery q;
  q.SetConnection(&connect_);
  struct Row {
    const char* type;
    const char* column;
    TFieldKind kind;
    int size;
  };
  // Size forms: after a bar ("String|100"), in parentheses ("String(50)"), and an unreadable size
  // ("string|x") gives 50. Double maps to kFloat.
  const Row rows[] = {
      {"String|100", "Note100", TFieldKind::kText, 100},
      {"String(50)", "Note50", TFieldKind::kText, 50},
      {"string|x", "NoteX", TFieldKind::kText, 50},
      {"Integer", "CurrType2", TFieldKind::kInteger, 0},
      {"Byte", "Flag", TFieldKind::kByte, 0},
      {"Currency", "Money", TFieldKind::kCurrency, 0},
      {"DateTime", "When", TFieldKind::kDateTime, 0},
      {"Double default 0", "Ratio", TFieldKind::kFloat, 0},
  };
  for (const Row& r : rows) q.AddColumn("TBSecurities", r.column, r.type);
  // A table that doesn't exist makes AddColumn neither throw nor report.
  q.AddColumn("TBNothing", "X", "String|10");  // no such table: nothing happens
  ASSERT_TRUE(q.OpenSQL("select * from TBSecurities"));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    TField* f = q.FieldByName(r.column);
    EXPECT_EQ(f->Kind(), r.kind);
    EXPECT_EQ(f->Size(), r.size);
  }
  // A column added with a default has it in existing rows; one without stays null.
  EXPECT_EQ(q.FieldByName("Ratio")->AsFloat(), 0.0);  // the default fills existing rows
  EXPECT_TRUE(q.FieldByName("Note100")->IsNull());

  // Widening keeps the existing data, checked through SecuCode.
  q.AlterColumn("TBSecurities", "Note50", "text(200)");
  ASSERT_TRUE(q.OpenSQL("select * from TBSecurities"));
  EXPECT_EQ(q.FieldByName("Note50")->Size(), 200);
  EXPECT_EQ(q.FieldByName("SecuCode")->AsString(), "600000");
}

// Without a connection both calls return false instead of throwing.
TEST_F(EngineTest, AQueryWithoutConnectionFailsQuietly) {
  TBaseQuery q;
  EXPECT_FALSE(q.ExecSQL("delete * from TBStdAcct"));
  EXPECT_FALSE(q.OpenSQL("select * from TBStdAcct"));
}

}  // namespace
}  // namespace quillo::test
