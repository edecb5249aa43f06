// Posting rows through an open row set again and again: the write statements
// and column lookups a row set keeps between posts must follow every change of
// the book under it (altered and re-created tables, rolled-back savepoints, a
// reopened connection) and recover from a failed post.

#include <gtest/gtest.h>

#include <string>

#include "book/engine/database.h"
#include "book/engine_error.h"
#include "book/lf_query.h"
#include "engine_fixture.h"

namespace quillo::test {
namespace {

class RowSetPostTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(
        Exec("create table TBNote (ID AUTOINCREMENT primary key, Name text(10), Amount currency, "
             "Flag bit default no, Code integer)"));
    writer_.SetConnection(&connect_);
    ASSERT_TRUE(writer_.OpenSQL("select * from TBNote"));
  }

  // Appends one row through the open writer; the fields not named stay
  // unassigned.
  void AppendRow(const char* name, double amount) {
    writer_.Append();
    writer_.FieldByName("Name")->SetAsString(name);
    writer_.FieldByName("Amount")->SetAsFloat(amount);
    writer_.Post();
  }

  TBaseQuery writer_;
};

TEST_F(RowSetPostTest, PostsWithDifferentAssignedFieldsEachWriteTheirOwn) {
  AppendRow("a", 1.00005);  // currency: 4 decimals, half to even
  writer_.Append();
  writer_.FieldByName("Code")->SetAsInteger(7);
  writer_.Post();
  writer_.Append();  // nothing assigned: the table's defaults
  writer_.Post();
  AppendRow("b", 2.5);
  writer_.Append();
  writer_.FieldByName("Flag")->SetAsBoolean(true);
  writer_.FieldByName("Name")->SetAsString("c");
  writer_.Post();

  EXPECT_EQ(writer_.RecordCount(), 5);
  EXPECT_EQ(writer_.FieldByName("ID")->AsInteger(), 5);
  EXPECT_EQ(writer_.FieldByName("Flag")->Value(), DbValue(std::int64_t{-1}));
  EXPECT_EQ(Rows("select ID, Name, Amount, Flag + 0, Code from TBNote order by ID"),
            "1|a|1|0|NULL;2|NULL|NULL|0|7;3|NULL|NULL|0|NULL;4|b|2.5|0|NULL;5|c|NULL|-1|NULL");
}

TEST_F(RowSetPostTest, EditsWithDifferentAssignedFieldsEachWriteTheirOwn) {
  AppendRow("a", 1);
  AppendRow("b", 2);
  writer_.First();
  writer_.Edit();
  writer_.FieldByName("Amount")->SetAsFloat(10.25);
  writer_.Post();
  writer_.Next();
  writer_.Edit();
  writer_.FieldByName("Name")->SetAsString("bb");
  writer_.Post();
  writer_.First();
  writer_.Edit();
  writer_.FieldByName("Name")->SetAsString("aa");
  writer_.Post();
  EXPECT_EQ(Rows("select Name, Amount from TBNote order by ID"), "aa|10.25;bb|2");
}

TEST_F(RowSetPostTest, AFailedPostLeavesTheNextOneWorking) {
  AppendRow("a", 1);
  // Refused by the value rules before the engine runs anything.
  writer_.Append();
  writer_.FieldByName("Name")->SetAsString("far too long for ten");
  EXPECT_THROW(writer_.Post(), EngineError);
  EXPECT_EQ(writer_.DataSet()->EditState(), TRowSet::State::kInsert);
  writer_.FieldByName("Name")->SetAsString("b");
  writer_.Post();

  // Refused by the engine itself: a key that is taken. The same statement
  // then writes the next row.
  writer_.Append();
  writer_.FieldByName("ID")->SetAsInteger(1);
  writer_.FieldByName("Name")->SetAsString("dup");
  EXPECT_THROW(writer_.Post(), EngineError);
  writer_.FieldByName("ID")->SetAsInteger(10);
  writer_.Post();
  writer_.Edit();
  writer_.FieldByName("ID")->SetAsInteger(2);  // taken by "b"
  EXPECT_THROW(writer_.Post(), EngineError);
  writer_.Cancel();
  writer_.Edit();
  writer_.FieldByName("Name")->SetAsString("ten");
  writer_.Post();

  EXPECT_EQ(Rows("select ID, Name from TBNote order by ID"), "1|a;2|b;10|ten");
}

TEST_F(RowSetPostTest, AnAlteredColumnRulesTheNextPost) {
  AppendRow("ab", 1.5);
  TBaseQuery other;
  other.SetConnection(&connect_);
  other.AlterColumn("TBNote", "Name", "text(2)");
  other.AlterColumn("TBNote", "Amount", "short");

  writer_.Append();
  writer_.FieldByName("Name")->SetAsString("xyz");  // longer than the column now
  EXPECT_THROW(writer_.Post(), EngineError);
  writer_.FieldByName("Name")->SetAsString("xy");
  writer_.FieldByName("Amount")->SetAsFloat(40000);  // beyond a short
  EXPECT_THROW(writer_.Post(), EngineError);
  writer_.FieldByName("Amount")->SetAsFloat(2.5);  // a short rounds half to even
  writer_.Post();

  EXPECT_EQ(writer_.FieldByName("Amount")->Value(), DbValue(std::int64_t{2}));
  EXPECT_EQ(Rows("select ID, Name, Amount from TBNote order by ID"), "1|ab|2;2|xy|2");
}

TEST_F(RowSetPostTest, ATableCreatedAgainIsWrittenByItsNewColumns) {
  AppendRow("a", 1);
  ASSERT_TRUE(Exec("drop table TBNote"));
  ASSERT_TRUE(
      Exec("create table TBNote (Code integer, Amount datetime, Name integer, ID AUTOINCREMENT "
           "primary key, Flag bit)"));

  writer_.Append();
  writer_.FieldByName("Name")->SetAsString("a");  // the column holds numbers now
  EXPECT_THROW(writer_.Post(), EngineError);
  writer_.FieldByName("Name")->SetAsString("12");
  writer_.FieldByName("Amount")->SetAsString("2024-02-29");
  writer_.FieldByName("Flag")->SetAsInteger(5);
  writer_.Post();

  EXPECT_EQ(writer_.FieldByName("Name")->Value(), DbValue(std::int64_t{12}));
  EXPECT_EQ(Rows("select ID, Name, Amount, Flag + 0 from TBNote"), "1|12|2024-02-29|-1");

  ASSERT_TRUE(Exec("drop table TBNote"));
  writer_.Append();
  writer_.FieldByName("Name")->SetAsString("gone");
  EXPECT_THROW(writer_.Post(), EngineError);
}

TEST_F(RowSetPostTest, RowsOfARolledBackSavepointAreGoneAndWritingGoesOn) {
  AppendRow("kept", 1);
  ASSERT_TRUE(connect_.Savepoint("trial"));
  AppendRow("undone", 2);
  ASSERT_TRUE(connect_.RollbackToSavepoint("trial"));
  ASSERT_TRUE(connect_.ReleaseSavepoint("trial"));
  AppendRow("after", 3);
  EXPECT_EQ(Rows("select Name from TBNote order by ID"), "kept;after");
}

TEST_F(RowSetPostTest, AnOpenRowSetWritesToTheBookOpenedAgain) {
  AppendRow("before", 1);
  connect_.Close();
  connect_.Open();
  AppendRow("after", 2);
  EXPECT_EQ(Rows("select Name from TBNote order by ID"), "before;after");
}

TEST_F(RowSetPostTest, WritesKeepNoStatementBusy) {
  AppendRow("a", 1);
  ASSERT_TRUE(connect_.BeginTrans());
  AppendRow("b", 2);
  ASSERT_TRUE(connect_.CommitTrans());
  // A compaction refuses to run while any statement of the connection is
  // still running.
  EXPECT_NO_THROW(connect_.Engine()->VacuumInto(dir_.File("copy.lf4")));
  EXPECT_EQ(Rows("select Name from TBNote order by ID"), "a;b");
}

TEST_F(RowSetPostTest, ANestedUseOfACachedTextGetsAStatementOfItsOwn) {
  engine::Database& db = *connect_.Engine();
  sqlite3_stmt* first = nullptr;
  {
    engine::CachedStatement outer = db.Cached("SELECT 1");
    engine::CachedStatement inner = db.Cached("SELECT 1");
    first = outer.get();
    EXPECT_NE(inner.get(), outer.get());
  }
  engine::CachedStatement again = db.Cached("SELECT 1");
  EXPECT_EQ(again.get(), first);
}

}  // namespace
}  // namespace quillo::test
