/*
 * Tests that a TBalanceJournal scope rolls back every AdjustTransBalance change to the global
 * balance cache when it ends, unless Keep was called. A kept inner journal is still undone by an
 * outer journal that is not kept. The fixture seeds entry (1,1) at 100, with date 10 and hold cost
 * 7, and installs cache_ as the global cache.
 */
#include <gtest/gtest.h>

#include "ledger/acct_obj_balance.h"
#include "ledger/transactions/balance_journal.h"

namespace quillo {
namespace {

Currency Money(const char* text) {
  return *Currency::Parse(text);
}

class BalanceJournalTest : public ::testing::Test {
 protected:
  BalanceJournalTest() {
    cache_.AdjustBalance(1, 1, Money("100"), 10.0)->HoldCost = 7.0;
    // AdjustTransBalance finds the cache only through this global, and the destructor clears it so
    // later tests see no cache.
    AcctObjBalance() = &cache_;
  }
  ~BalanceJournalTest() override { AcctObjBalance() = nullptr; }
  TAcctObjBalance cache_;
};

TEST_F(BalanceJournalTest, AJournalNotKeptPutsTheEntriesBack) {
  {
    TBalanceJournal journal;
    AdjustTransBalance(1, 1, Money("-30"), 20.0)->HoldCost = 99.0;
    AdjustTransBalance(2, 5, Money("8"), 20.0);
    EXPECT_EQ(cache_.Find(1, 1)->Balance.ToString(), "70");
  }
  const TAcctObjBalance::Entry* entry = cache_.Find(1, 1);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Balance.ToString(), "100");
  EXPECT_EQ(entry->LastDate, 10.0);
  EXPECT_EQ(entry->HoldCost, 7.0);
  // An entry first created inside the journal is removed on rollback, not left at zero.
  EXPECT_EQ(cache_.Find(2, 5), nullptr);
}

TEST_F(BalanceJournalTest, AKeptInnerJournalIsUndoneWithItsOuterOne) {
  {
    TBalanceJournal outer;
    {
      TBalanceJournal inner;
      AdjustTransBalance(1, 1, Money("5"), 20.0);
      inner.Keep();
    }
    EXPECT_EQ(cache_.Find(1, 1)->Balance.ToString(), "105");
  }
  EXPECT_EQ(cache_.Find(1, 1)->Balance.ToString(), "100");

  {
    TBalanceJournal kept;
    AdjustTransBalance(1, 1, Money("5"), 20.0);
    kept.Keep();
  }
  EXPECT_EQ(cache_.Find(1, 1)->Balance.ToString(), "105");
}

TEST(BalanceJournal, WithoutACacheNothingIsAdjusted) {
  TBalanceJournal journal;
  // This test has no fixture, so no global cache is set and AdjustTransBalance returns null
  // instead of creating an entry.
  EXPECT_EQ(AdjustTransBalance(1, 1, Money("5"), 1.0), nullptr);
}

}  // namespace
}  // namespace quillo
