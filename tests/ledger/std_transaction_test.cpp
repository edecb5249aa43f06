/*
 * Tests the shared save, load and delete path of ledger transactions against a blank book from
 * TransactionBook, which also wires up a balance cache. Each test builds a transaction object,
 * saves it, then reads the rows back with SQL through Column, Value or Rows, and reads the cached
 * balance for an account and object through Cached. Save is expected to write the header row,
 * replace the statement lines and move the cached balances in one step, and to leave the book
 * untouched when any part fails. The later tests check how a stored type code picks the class that
 * LoadTransaction and CreateByType build, and how the table kind picks the table pair.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "book/change_counter.h"
#include "ledger/transactions/inc_exp.h"
#include "ledger/transactions/split.h"
#include "ledger/transactions/std_transaction.h"
#include "ledger/transactions/stock_trans.h"
#include "ledger/transactions/xfer.h"
#include "platform/code_page.h"
#include "transaction_book.h"

namespace quillo {
namespace {

using test::TransactionBook;

class StdTransactionTest : public TransactionBook {
 protected:
  // Every test starts with one account of type 1; its ID is kept in acct_ for the lines built
  // below.
  StdTransactionTest() { acct_ = AddAccount("钱包", 1); }

  // A saved plain transaction with one line of `amount` on the account.
  std::unique_ptr<TSplit> SavedSplit(const std::string& amount, const std::string& description) {
    auto t = std::make_unique<TSplit>();
    t->Description = description;
    t->SetTDate(Day(2024, 3, 1));
    // The line's own description is left empty, so Save fills it from the transaction's
    // Description, as the first test checks.
    t->Statements.Add({0, acct_, 101, 1, *Currency::Parse(amount), {}, {}, {}});
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void; a failed save still fails the test.
    EXPECT_TRUE(t->Save());
    return t;
  }
  // Reads one header column as the book formats it, so dates come back as text such as
  // "2024-03-01".
  std::string Column(int id, const std::string& column) {
    return book_.Value(Format("select %s from TBTransaction where ID=%d", {column, id}));
  }

  int acct_ = 0;
};

TEST_F(StdTransactionTest, ANewTransactionTakesTheHighestIdAndItsLinesTheDescription) {
  // A row with ID 41 is inserted first, so an ID of 42 on the new transaction shows it takes the
  // highest stored ID plus one.
  book_.Exec("insert into TBTransaction(ID,TransType,TDate) values(41,3,#2024-01-01#)");
  const auto t = SavedSplit("-12.5", "午饭");
  EXPECT_EQ(t->ID, 42);
  EXPECT_EQ(book_.Value("select Max(ID) from TBTransaction"), "42");
  EXPECT_EQ(Column(42, "TransType"), "3");
  EXPECT_EQ(Column(42, "TDate"), "2024-03-01");
  EXPECT_EQ(book_.Value("select Description from TBStatement where TransID=42"), "午饭");
  // The test expects the change counter to stand at 2 after this single save.
  EXPECT_EQ(ChangeCounter(), 2);
  EXPECT_EQ(Cached(acct_, 1), "-12.5");
}

TEST_F(StdTransactionTest, DescriptionIsCutToOneHundredBytesWithoutSplittingACharacter) {
  // 99 single bytes and then double-byte characters: the 100th byte would be
  // the first half of one.
  const std::string text = std::string(99, 'a') + "汉字汉字汉字汉字汉字";
  const auto t = SavedSplit("1", text);
  const std::string stored = Column(t->ID, "Description");
  // In the desktop code page the 99 'a's take 99 bytes and each following character takes two. A
  // 100-byte limit therefore fits only the 'a's, because byte 100 would be the first half of a
  // character.
  EXPECT_EQ(stored, std::string(99, 'a'));
  // The object's own Description is cut to the stored text as well.
  EXPECT_EQ(t->Description, stored);
}

TEST_F(StdTransactionTest, TotalFeeKeepsTwoDecimalsHalvesToEven) {
  struct Case {
    const char* fee;
    const char* stored;
  };
  // Each fee is rounded to two decimals with ties to even. 0.125 lies halfway between 0.12 and
  // 0.13 and goes to 0.12, while 0.135 goes up to 0.14. 1.2345 lies below the half and 1.2372
  // above it.
  for (const Case& c : {Case{"1.2345", "1.23"}, Case{"1.2372", "1.24"}, Case{"0.125", "0.12"},
                        Case{"0.135", "0.14"}}) {
    TSplit t;
    t.TotalFee = *Currency::Parse(c.fee);
    ASSERT_TRUE(t.Save());
    EXPECT_EQ(Column(t.ID, "TotalFee"), c.stored) << c.fee;
  }
}

TEST_F(StdTransactionTest, SetTDateMovesAStoredTransactionOnlyByWholeDays) {
  auto t = SavedSplit("1", "x");
  // On a transaction that already has an ID, a value within the same day leaves TDate as it was,
  // so the 18:00 part is not kept.
  t->SetTDate(Day(2024, 3, 1) + 0.75);  // the same day at 18:00
  EXPECT_EQ(t->TDate, Day(2024, 3, 1));
  t->SetTDate(Day(2024, 3, 2));
  EXPECT_EQ(t->TDate, Day(2024, 3, 2));
  TSplit fresh;
  fresh.SetTDate(Day(2024, 3, 1) + 0.75);  // a new one takes any value
  EXPECT_EQ(fresh.TDate, Day(2024, 3, 1) + 0.75);
  ASSERT_TRUE(fresh.Save());
  EXPECT_EQ(Column(fresh.ID, "TDate"), "2024-03-01");  // stored without the time
}

TEST_F(StdTransactionTest, UpdateTimeIsTheOneSetOrTheCurrentTime) {
  TSplit set;
  // A time given through SetUpdateTime is stored as given, to the second.
  set.SetUpdateTime(*EncodeDateTime({2023, 12, 31, 23, 59, 58, 0}));
  ASSERT_TRUE(set.Save());
  EXPECT_EQ(Column(set.ID, "UpdateTime"), "2023-12-31 23:59:58");

  const TDateTime before = Now();
  TSplit now;
  ASSERT_TRUE(now.Save());
  TSplit loaded;
  ASSERT_TRUE(loaded.Load(now.ID));
  // The lower bound allows one second before `before`, because the stored time keeps whole seconds
  // only, as the first case shows.
  EXPECT_GE(loaded.UpdateTime, before - 1.0 / 86400);
  EXPECT_LE(loaded.UpdateTime, Now());
  // The flag only records an explicit SetUpdateTime, so a loaded object has it cleared.
  EXPECT_FALSE(loaded.UpdateTimeSet);
}

TEST_F(StdTransactionTest, SaveReplacesTheLinesAndMovesTheBalances) {
  auto t = SavedSplit("-30", "x");
  const int other = AddAccount("活期", 2);
  // Clearing and adding lines before a second Save checks that Save deletes the old lines instead
  // of appending to them.
  t->Statements.Clear();
  t->Statements.Add({0, other, 101, 1, *Currency::Parse("-20"), {}, {}, "自己的说明"});
  ASSERT_TRUE(t->Save());
  const auto rows = book_.Rows(
      Format("select AcctID,Amount,Description from TBStatement where TransID=%d", {t->ID}));
  ASSERT_EQ(rows.size(), 1u);
  // The new line keeps its own description instead of taking the transaction's.
  EXPECT_EQ(rows[0], (std::vector<std::string>{std::to_string(other), "-20", "自己的说明"}));
  // The old line's -30 is taken back from the first account, which ends at 0, and the new -20
  // lands on the other account.
  EXPECT_EQ(Cached(acct_, 1), "0");
  EXPECT_EQ(Cached(other, 1), "-20");
}

TEST_F(StdTransactionTest, DeleteRemovesTheRowsAndTheBalancesButKeepsTheFields) {
  auto t = SavedSplit("-30", "x");
  const int id = t->ID;
  TSplit unsaved;
  // An object that was never saved has no row to delete, so Delete reports failure.
  EXPECT_FALSE(unsaved.Delete());
  ASSERT_TRUE(t->Delete());
  // Delete keeps the object's fields, so ID and Description still hold their old values.
  EXPECT_EQ(t->ID, id);
  EXPECT_EQ(t->Description, "x");
  EXPECT_EQ(book_.Value("select count(*) from TBTransaction"), "0");
  EXPECT_EQ(book_.Value("select count(*) from TBStatement"), "0");
  EXPECT_EQ(Cached(acct_, 1), "0");
}

TEST_F(StdTransactionTest, AFailingSaveInTheMiddleLeavesTheBookAsItWas) {
  auto t = SavedSplit("-30", "x");
  const int other = AddAccount("活期", 2);
  // Snapshot and the counter are taken before the failing save, so anything it wrote and did not
  // undo would show up.
  const auto before = Snapshot();
  const int counter = ChangeCounter();
  // The second line's own description is longer than its column holds: the
  // header, the old lines and the first new line are written before it fails.
  t->Description = "改过";
  t->Statements.Clear();
  t->Statements.Add({0, other, 101, 1, *Currency::Parse("-50"), {}, {}, {}});
  t->Statements.Add({0, acct_, 101, 1, *Currency::Parse("-5"), {}, {}, std::string(120, 'z')});
  EXPECT_FALSE(t->Save());
  // The header, the removed lines and the first new line are all restored, so the rows match the
  // snapshot exactly.
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Cached(acct_, 1), "-30");
  // The other account never had a balance entry, and the failed save must not leave one behind.
  EXPECT_EQ(Cached(other, 1), "none");
  EXPECT_EQ(ChangeCounter(), counter);

  // A new transaction that fails keeps no row and no ID.
  TSplit fresh;
  fresh.Statements.Add({0, acct_, 101, 1, *Currency::Parse("-5"), {}, {}, std::string(120, 'z')});
  EXPECT_FALSE(fresh.Save());
  // The ID handed out during the failed save is set back to 0.
  EXPECT_EQ(fresh.ID, 0);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(StdTransactionTest, LoadReadsTheHeaderAndLinesAndAMissingIdGivesAnEmptyObject) {
  auto saved = SavedSplit("-7.25", "看电影");
  saved->PersonID = 3;
  // Price has more than four decimals on purpose: after a save and load it comes back rounded to
  // 12.3457.
  saved->Price = 12.34567;
  saved->Commission = *Currency::Parse("5");
  ASSERT_TRUE(saved->Save());

  TSplit t;
  ASSERT_TRUE(t.Load(saved->ID));
  EXPECT_EQ(t.ID, saved->ID);
  EXPECT_EQ(t.PersonID, 3);
  EXPECT_DOUBLE_EQ(t.Price, 12.3457);
  EXPECT_EQ(t.Commission.ToString(), "5");
  EXPECT_EQ(t.Description, "看电影");
  EXPECT_EQ(t.TDate, Day(2024, 3, 1));
  ASSERT_EQ(t.Statements.Count(), 1);
  EXPECT_EQ(t.Statements.Get(0).Amount.ToString(), "-7.25");

  // A missing ID still loads successfully but clears the object, leaving ID 0, no lines and an
  // empty description.
  EXPECT_TRUE(t.Load(saved->ID + 10));
  EXPECT_EQ(t.ID, 0);
  EXPECT_EQ(t.Statements.Count(), 0);
  EXPECT_EQ(t.Description, "");
  // ID 0 is refused outright, unlike a missing positive ID.
  EXPECT_FALSE(t.Load(0));
}

TEST_F(StdTransactionTest, LoadTransactionCreatesTheKindOfTheStoredCode) {
  const int secu = AddAccount("股票", 8);
  const int stock = AddSecurity("万科", "000002");
  TStockSell sell;
  sell.SetAccount(secu);
  sell.SetSecurity(stock);
  sell.SetQuantity(*Currency::Parse("10"));
  sell.SetAmount(*Currency::Parse("100"));
  ASSERT_TRUE(sell.Save());

  // LoadTransaction reads the stored type code, builds the matching class (here TStockSell) and
  // loads it.
  const auto loaded = TStdTransaction::LoadTransaction(sell.ID);
  ASSERT_NE(loaded, nullptr);
  auto* as_sell = dynamic_cast<TStockSell*>(loaded.get());
  ASSERT_NE(as_sell, nullptr);
  EXPECT_TRUE(as_sell->Loaded);
  EXPECT_EQ(as_sell->GetQuantity().ToString(), "10");
  EXPECT_EQ(as_sell->GetAmount().ToString(), "100");
  // An ID with no row gives nullptr instead of an empty object.
  EXPECT_EQ(TStdTransaction::LoadTransaction(sell.ID + 1), nullptr);

  const auto for_account =
      TStdTransaction::LoadTransactionForAccount(sell.ID, kLiveTables, 14, secu);
  ASSERT_NE(dynamic_cast<TStockSell*>(for_account.get()), nullptr);
  EXPECT_EQ(for_account->ID, sell.ID);
}

TEST_F(StdTransactionTest, CreateByTypeGivesEveryCodeItsKind) {
  for (int code = 0; code < 60; ++code) {
    const auto t = TStdTransaction::CreateByType(code);
    ASSERT_NE(t, nullptr) << code;
    // Codes 1 and 2 are one class, set to income until a category says else.
    EXPECT_EQ(t->TransType(), code == 2 ? 1 : code) << code;
    EXPECT_EQ(t->TransTable(), "TBTransaction");
  }
  // Codes outside 0 to 59 give nullptr.
  EXPECT_EQ(TStdTransaction::CreateByType(-1), nullptr);
  EXPECT_EQ(TStdTransaction::CreateByType(60), nullptr);
  EXPECT_NE(dynamic_cast<TCashXfer*>(TStdTransaction::CreateByType(4).get()), nullptr);
  EXPECT_NE(dynamic_cast<TIncExp*>(TStdTransaction::CreateByType(2).get()), nullptr);
}

TEST_F(StdTransactionTest, TheTableKindChoosesTheTablePair) {
  struct Case {
    int kind;
    const char* transactions;
    const char* statements;
  };
  for (const Case& c :
       {Case{0, "TBTransaction", "TBStatement"}, Case{1, "TBOldTransaction", "TBOldStatement"},
        Case{2, "TBPlanTransaction", "TBPlanStatement"}, Case{7, "", ""}}) {
    // Kinds 0, 1 and 2 pick the live, old and plan table pairs; an unknown kind such as 7 gives
    // empty table names.
    TCashXfer t(c.kind);
    EXPECT_EQ(t.TransTable(), c.transactions);
    EXPECT_EQ(t.StatementTable(), c.statements);
  }
  // Plan transactions leave the balances alone.
  TCashXfer plan(kPlanTables);
  plan.SetFromAcct(acct_);
  plan.SetCurrency(1);
  plan.SetAmount(*Currency::Parse("100"));
  ASSERT_TRUE(plan.Save());
  // The plan transfer still writes its two lines, one for each side.
  EXPECT_EQ(book_.Value("select count(*) from TBPlanStatement"), "2");
  EXPECT_EQ(Cached(acct_, 1), "none");
  TCashXfer loaded(kPlanTables);
  // A plan object loads from the plan tables and gives back the account and amount that were
  // saved.
  ASSERT_TRUE(loaded.Load(plan.ID));
  EXPECT_EQ(loaded.GetFromAcct(), acct_);
  EXPECT_EQ(loaded.GetAmount().ToString(), "100");
}

}  // namespace
}  // namespace quillo
