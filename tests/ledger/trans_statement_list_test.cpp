/*
 * Tests the growable list of statement lines that transactions keep, and the text forms used to
 * write statement dates and amounts. The list checks cover growth, replace, delete and count
 * changes, and how out-of-range indexes and capacities are refused.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ledger/transactions/statement_text.h"
#include "ledger/transactions/trans_statement_list.h"

namespace quillo {
namespace {

TStatement LineOf(int acct) {
  TStatement line;
  line.AcctID = acct;
  return line;
}

TEST(TransStatementList, GrowsByFourThenSixteenThenAQuarter) {
  TTransStatementList list;
  std::vector<int> capacities;
  for (int i = 0; i < 80; ++i) {
    const int before = list.Capacity();
    EXPECT_EQ(list.Add(LineOf(i)), i);
    if (list.Capacity() != before) capacities.push_back(list.Capacity());
  }
  // The steps follow the growth rule. Capacity goes from 0 to 4, then grows by 4 up to 12 while it
  // is 8 or less, then by 16 up to 76, and from there by a quarter, so 76 grows by 19 to 95.
  EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95}));
  EXPECT_EQ(list.Count(), 80);
  EXPECT_EQ(list.Get(79).AcctID, 79);
}

TEST(TransStatementList, PutDeleteAndLoweringTheCount) {
  TTransStatementList list;
  for (int i = 0; i < 5; ++i) list.Add(LineOf(i));
  list.Put(1, LineOf(10));
  EXPECT_EQ(list.Get(1).AcctID, 10);
  // Deleting index 0 shifts the later lines down by one, so the replaced line moves to the front.
  list.Delete(0);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Get(0).AcctID, 10);
  EXPECT_EQ(list.Get(1).AcctID, 2);
  // Lowering the count drops lines from the end only.
  list.SetCount(2);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(1).AcctID, 2);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // Clear frees the storage too, so the capacity falls to 0.
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(TransStatementList, BadIndexesAndCapacitiesAreRefused) {
  TTransStatementList list;
  list.Add(LineOf(7));
  // An index outside the list gives a default line, whose AcctID is 0, instead of failing. Put and
  // Delete below likewise ignore bad indexes.
  EXPECT_EQ(list.Get(1).AcctID, 0);
  EXPECT_EQ(list.Get(-1).AcctID, 0);
  list.Put(3, LineOf(9));
  list.Delete(5);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Get(0).AcctID, 7);

  list.SetCapacity(0);  // below the count
  // A refused capacity leaves the capacity at the 4 set by the first Add.
  EXPECT_EQ(list.Capacity(), 4);
  list.SetCapacity(TTransStatementList::kMaxCapacity + 1);
  EXPECT_EQ(list.Capacity(), 4);
  list.SetCapacity(TTransStatementList::kMaxCapacity);
  EXPECT_EQ(list.Capacity(), TTransStatementList::kMaxCapacity);
}

TEST(StatementText, DatesHaveOneFixedFormWithoutMilliseconds) {
  // The 870 milliseconds are dropped rather than rounded, so 09 seconds stays 09.
  EXPECT_EQ(StatementDateText(*EncodeDateTime({2024, 3, 1, 18, 5, 9, 870})), "2024-03-01 18:05:09");
  EXPECT_EQ(StatementDateText(*EncodeDateTime({1999, 12, 31, 0, 0, 0, 0})), "1999-12-31 00:00:00");
  EXPECT_EQ(StatementCurrencyText(*Currency::Parse("-1234.5")), "-1234.5");
}

}  // namespace
}  // namespace quillo
