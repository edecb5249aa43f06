/*
 * Exercises TBaseObject on a fresh book file. TestGroup plugs LoadRow, SaveRows and DeleteRows
 * into Load, Save and Delete the way ledger classes do, and the tests check insert-then-update,
 * the change counter, and that a failed save or delete is undone as a whole, even inside an open
 * outer transaction. Other tests cover byte limits on TAcctDetail text fields, TAcctState::Clear,
 * TBaseListQ's borrowed or owned query, and TAcctObjBalance summing statement lines per account
 * and object.
 */
#include <gtest/gtest.h>

#include <string>

#include "book/book_files.h"
#include "book/change_counter.h"
#include "ledger/acct_detail.h"
#include "ledger/acct_obj_balance.h"
#include "ledger/acct_state.h"
#include "ledger/base_list_q.h"
#include "ledger/base_object.h"
#include "platform/format.h"
#include "platform/text_helpers.h"
#include "support/book_fixture.h"

namespace quillo {
namespace {

using test::PlainBookConnection;
using test::TempDir;

// An account group as a ledger object: the smallest class that inserts,
// updates and deletes a row, written the way the ledger classes are.
class TestGroup : public TBaseObject {
 public:
  TestGroup() { Clear(); }
  void Clear() override {
    TBaseObject::Clear();
    Name.clear();
    fail_after_write = false;
  }
  std::string Name;
  // Makes SaveRows and DeleteRows report failure after their statements have run, so the tests can
  // see those statements rolled back.
  bool fail_after_write = false;

 protected:
  bool LoadRow(int id) override {
    if (!Query().OpenSQL(Format("select * from TBAcctGroup where ID=%d", {id}))) return false;
    // An unknown ID gives an empty result, which is reported as failure so Load leaves Loaded
    // false.
    if (Query().RecordCount() == 0) return false;
    ID = id;
    Name = Query().FieldByName("Name")->AsString();
    Query().Close();
    return true;
  }
  bool SaveRows() override {
    // ID 0 means the row is not stored yet, so it is inserted and its key read back with the
    // max-ID query; any other ID updates in place.
    if (ID == 0) {
      const auto key =
          InsertRow(Format("insert into TBAcctGroup(Name) values(\"%s\")", {DoubleQuotes(Name)}),
                    "select Max(ID) as MID from TBAcctGroup", "MID");
      // No key means the insert failed, and ID stays 0, so the object never takes the key of
      // another row.
      if (!key) return false;
      ID = *key;
    } else if (!Query().ExecSQL(Format("update TBAcctGroup set Name=\"%s\" where ID=%d",
                                       {DoubleQuotes(Name), ID}))) {
      return false;
    }
    // A satellite row, so that a failure after the first write shows what
    // the savepoint undoes.
    Query().ExecSQL(Format("insert into TBAcctRelation(AcctID,GroupID) values(99,%d)", {ID}));
    // Reported after both writes, so a true fail_after_write exercises the rollback of the group
    // row and the relation row together.
    return !fail_after_write;
  }
  bool DeleteRows() override {
    Query().ExecSQL(Format("delete from TBAcctRelation where GroupID=%d", {ID}));
    return Query().ExecSQL(Format("delete from TBAcctGroup where ID=%d", {ID})) &&
           !fail_after_write;
  }
};

class LedgerBase : public ::testing::Test {
 protected:
  // The comma expression creates the book file before path_ and book_ are built, so the connection
  // opens an existing file. dir_ is declared first, so it exists by then.
  LedgerBase() : path_((CreateBookFile(dir_.File("b.lf4")), dir_.File("b.lf4"))), book_(path_) {
    // Starting at 1 lets each test expect exactly one increment per successful Save or Delete.
    ChangeCounter() = 1;
  }
  std::string Count(const std::string& table) {
    return book_.Value("select count(*) from " + table);
  }

  TempDir dir_;
  std::string path_;
  PlainBookConnection book_;
};

TEST_F(LedgerBase, PlainBaseObjectWritesNothing) {
  TBaseObject plain;
  EXPECT_FALSE(plain.Loaded);
  EXPECT_EQ(plain.ID, 0);
  // The base class has nothing to write, so Save succeeds while Delete and Load fail.
  EXPECT_TRUE(plain.Save());
  EXPECT_FALSE(plain.Delete());
  EXPECT_FALSE(plain.Load(1));
  EXPECT_FALSE(plain.Loaded);
  plain.ID = 5;
  plain.Clear();
  EXPECT_EQ(plain.ID, 0);
}

TEST_F(LedgerBase, SaveInsertsThenUpdatesAndCountsChanges) {
  TestGroup group;
  group.Name = "日常开支";
  ASSERT_TRUE(group.Save());
  EXPECT_GT(group.ID, 0);
  EXPECT_EQ(ChangeCounter(), 2);
  const int id = group.ID;
  group.Name = "家用";
  ASSERT_TRUE(group.Save());
  EXPECT_EQ(group.ID, id);
  EXPECT_EQ(book_.Value(Format("select Name from TBAcctGroup where ID=%d", {id})), "家用");

  TestGroup loaded;
  ASSERT_TRUE(loaded.Load(id));
  EXPECT_TRUE(loaded.Loaded);
  EXPECT_EQ(loaded.Name, "家用");
  EXPECT_FALSE(TestGroup().Load(id + 100));

  ASSERT_TRUE(loaded.Delete());
  EXPECT_EQ(loaded.Name, "家用");  // Delete leaves the fields as they were
  EXPECT_EQ(Count("TBAcctGroup"), "0");
  // One insert, one update and one delete take the counter from 1 to 4.
  EXPECT_EQ(ChangeCounter(), 4);
}

TEST_F(LedgerBase, AFailedInsertNeverAdoptsAnotherRowsKey) {
  TestGroup first;
  first.Name = "已有";
  ASSERT_TRUE(first.Save());
  TestGroup second;
  second.Name = std::string(60, 'x');  // longer than the column holds
  // The 60-character name overflows the column, so the insert fails. The relation count of 1 is
  // left from the first group, and the counter stays at 2 because a failed save is not counted.
  EXPECT_FALSE(second.Save());
  EXPECT_EQ(second.ID, 0);
  EXPECT_EQ(Count("TBAcctGroup"), "1");
  EXPECT_EQ(Count("TBAcctRelation"), "1");
  EXPECT_EQ(ChangeCounter(), 2);
}

TEST_F(LedgerBase, AFailedSaveOrDeleteUndoesEveryStatement) {
  TestGroup group;
  group.Name = "回滚";
  group.fail_after_write = true;
  EXPECT_FALSE(group.Save());
  EXPECT_EQ(group.ID, 0);  // the old ID back
  EXPECT_EQ(Count("TBAcctGroup"), "0");
  EXPECT_EQ(Count("TBAcctRelation"), "0");

  group.fail_after_write = false;
  ASSERT_TRUE(group.Save());
  group.fail_after_write = true;
  EXPECT_FALSE(group.Delete());
  EXPECT_EQ(Count("TBAcctGroup"), "1");
  EXPECT_EQ(Count("TBAcctRelation"), "1");
  // Neither failure counted: only the one successful save moved the counter from 1 to 2.
  EXPECT_EQ(ChangeCounter(), 2);
}

TEST_F(LedgerBase, SavesInsideAnOpenTransactionStayInIt) {
  // With an outer transaction open, the failed save undoes only its own writes, leaving one row.
  // The successful save stays inside the outer transaction and disappears with its rollback.
  ASSERT_TRUE(book_.Connect().BeginTrans());
  TestGroup group;
  group.Name = "事务中";
  ASSERT_TRUE(group.Save());
  group.Clear();
  group.Name = "失败";
  group.fail_after_write = true;
  EXPECT_FALSE(group.Save());
  EXPECT_EQ(Count("TBAcctGroup"), "1");
  ASSERT_TRUE(book_.Connect().RollbackTrans());
  EXPECT_EQ(Count("TBAcctGroup"), "0");
}

TEST(AcctDetail, TextFieldsAreCutToTheirByteLimits) {
  TAcctDetail detail;
  detail.SetTele(std::string(25, '1'));
  // Tele keeps its first 20 bytes.
  EXPECT_EQ(detail.Tele(), std::string(20, '1'));
  // A double-byte character whose first byte is the 20th byte is dropped.
  detail.SetTele(std::string(19, '1') + "电话");
  EXPECT_EQ(detail.Tele(), std::string(19, '1'));
  detail.SetPassword("123456789012345678901234");
  EXPECT_EQ(detail.Password(), "12345678901234567890");
  detail.SetNote(std::string(150, 'n') +
                 std::string("备注备注备注备注备注备注备注备注备注备注备注备注备注备注备注备注备注"
                             "备注备注备注备注备注备注备注备注备注"));
  EXPECT_EQ(detail.Note().size(), 150u + 25u * 3u);  // 25 of the 26 characters
  detail.SetAcctNo(std::string(60, '6'));
  // AcctNo keeps 50 bytes of 60.
  EXPECT_EQ(detail.AcctNo().size(), 50u);
  detail.SetIsOnline(true);
  detail.InstitutionID = 3;
  detail.Clear();
  EXPECT_EQ(detail.AcctNo(), "");
  EXPECT_EQ(detail.Tele(), "");
  EXPECT_FALSE(detail.IsOnline());
  EXPECT_EQ(detail.InstitutionID, 0);
}

TEST(AcctState, ClearResetsDateAndBalance) {
  TAcctState state;
  state.LastDownloadDate = 38000;
  state.OnlineBalance = Currency::FromRaw(12345);
  state.Clear();
  EXPECT_EQ(state.LastDownloadDate, 0.0);
  EXPECT_EQ(state.OnlineBalance, Currency());
}

TEST_F(LedgerBase, ListReaderUsesTheGivenQueryOrItsOwn) {
  TLfQuery shared;
  {
    TBaseListQ borrowed(&shared);
    // A reader given a query borrows it, so destroying the reader leaves the shared query open and
    // still bound to the connection.
    EXPECT_FALSE(borrowed.OwnsQuery());
    EXPECT_EQ(&borrowed.Query(), &shared);
  }
  EXPECT_TRUE(shared.OpenSQL("select * from TBAcctType"));  // still alive and bound
  TBaseListQ own;
  EXPECT_TRUE(own.OwnsQuery());
  // A reader built without a query makes its own, bound to the current connection, which is
  // book_'s.
  EXPECT_EQ(own.Query().Connection(), &book_.Connect());
}

TEST_F(LedgerBase, BalanceCacheSumsLinesAndTakesAdjustments) {
  book_.Exec(
      "insert into TBStatement(TransID,AcctID,TransObjectID,Amount,TransDate) "
      "values(1,2,1,100.25,#2006-01-02#)");
  book_.Exec(
      "insert into TBStatement(TransID,AcctID,TransObjectID,Amount,TransDate) "
      "values(2,2,1,-40.1,#2006-01-05#)");
  book_.Exec(
      "insert into TBStatement(TransID,AcctID,TransObjectID,Amount,TransDate) "
      "values(2,3,10,300,#2006-01-05#)");
  TAcctObjBalance cache;
  ASSERT_TRUE(cache.Rebuild(&book_.Connect()));
  // Lines are grouped by AcctID and TransObjectID: (2,1) sums 100.25 - 40.1 = 60.15, and (3,10)
  // holds 300, giving two entries.
  EXPECT_EQ(cache.Count(), 2);
  ASSERT_NE(cache.Find(2, 1), nullptr);
  EXPECT_EQ(cache.Find(2, 1)->Balance, Currency::Parse("60.15").value());
  TAcctObjBalance::Entry* entry =
      cache.AdjustBalance(2, 1, -Currency::Parse("0.15").value(), 38800);
  EXPECT_EQ(entry->Balance, Currency::Parse("60").value());
  // Adjusting a missing key creates the entry with the adjustment as its balance, raising the
  // count from 2 to 3.
  EXPECT_EQ(cache.AdjustBalance(7, 1, Currency(), 0)->Balance, Currency());
  EXPECT_EQ(cache.Count(), 3);
  cache.Reset();
  EXPECT_EQ(cache.Find(2, 1), nullptr);
}

}  // namespace
}  // namespace quillo
