/*
 * Tests the moving-average cost that share sells and shares moved out take from the holding. The
 * fixture has a cash account, a securities account tied to it and one security. Save turns a Trade
 * into a stored buy, sell, bonus or move-in, and SellOf reads back a sell's four statement lines.
 * The tests check sell costs and profit lines, recosting of later sells when an earlier buy is
 * changed, moved, reassigned or deleted, the cached hold cost, and ShareOfHeldCost's exact
 * half-to-even rounding.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ledger/transactions/holding_recalc.h"
#include "ledger/transactions/stock_in_out.h"
#include "ledger/transactions/stock_trans.h"
#include "transaction_book.h"

namespace quillo {
namespace {

using test::TransactionBook;

Currency Money(const std::string& text) {
  return *Currency::Parse(text);
}

// One share transaction of a scenario: buy, sell, bonus shares, shares in.
struct Trade {
  char kind;  // 'B' buy, 'S' sell, 'D' bonus shares, 'I' shares moved in
  int day;    // of March 2024
  std::string quantity;
  std::string amount;  // money for trades, the cost for shares moved in
};

class HoldingRecalcTest : public TransactionBook {
 protected:
  HoldingRecalcTest() {
    cash_ = AddAccount("券商资金", 1);
    secu_ = AddAccount("我的股票", 8, 1, cash_);
    stock_ = AddSecurity("浦发银行", "600000");
  }

  int Save(const Trade& trade, int acct = 0) {
    // An acct of 0 selects the fixture's securities account.
    const int account = acct ? acct : secu_;
    // Shares moved in carry their quantity through SetAmount and their cost through SetCost,
    // unlike trades.
    if (trade.kind == 'I') {
      TStockIn in;
      in.SetAccount(account);
      in.SetSecurity(stock_);
      in.SetAmount(Money(trade.quantity));
      in.SetCost(Money(trade.amount));
      in.SetTDate(Day(2024, 3, trade.day));
      EXPECT_TRUE(in.Save());
      return in.ID;
    }
    std::unique_ptr<TStockTrans> t;
    if (trade.kind == 'B') t = std::make_unique<TStockBuy>();
    if (trade.kind == 'S') t = std::make_unique<TStockSell>();
    if (trade.kind == 'D') t = std::make_unique<TStockDivid>();
    t->SetAccount(account);
    t->SetSecurity(stock_);
    t->SetQuantity(Money(trade.quantity));
    t->SetAmount(Money(trade.amount));
    t->SetTDate(Day(2024, 3, trade.day));
    EXPECT_TRUE(t->Save());
    return t->ID;
  }

  // A sell's security-line cost, cash line, profit lines and their category.
  struct SellLines {
    std::string cost, cash, profit, counter, category;
    bool operator==(const SellLines&) const = default;
    friend void PrintTo(const SellLines& s, std::ostream* os) {
      *os << "{cost " << s.cost << ", cash " << s.cash << ", profit " << s.profit << "/"
          << s.counter << " under " << s.category << "}";
    }
  };
  SellLines SellOf(int trans_id) {
    const auto lines = Lines(trans_id);
    EXPECT_EQ(lines.size(), 4u);
    // A wrong line count returns an empty struct, so the comparison fails without indexing past
    // the end.
    if (lines.size() != 4) return {};
    // Both profit lines must share one category.
    EXPECT_EQ(lines[2][1], lines[3][1]);
    return {lines[0][4], lines[1][3], lines[2][3], lines[3][3], lines[2][1]};
  }

  int cash_ = 0;
  int secu_ = 0;
  int stock_ = 0;
};

TEST_F(HoldingRecalcTest, SellsTakeTheMovingAverageCost) {
  struct Case {
    const char* name;
    std::vector<Trade> trades;  // the last one is the sell examined
    SellLines sell;
  };
  // Worked example for "gain": 100 units for 1000 average 10, so selling 40 costs 400. Proceeds of
  // 600 give a profit of 200 under category 22. In the loss case, 200 units for 2400 average 12,
  // so 50 cost 600 against 500, a loss of 100 under 23. Bonus shares make 200 units for 1000, so
  // 50 cost 250 and profit is 350.
  const std::vector<Case> cases = {
      {"gain",
       {{'B', 1, "100", "1000"}, {'S', 2, "40", "600"}},
       {"-400", "400", "200", "-200", "22"}},
      {"loss at an average of 12",
       {{'B', 1, "100", "1000"}, {'B', 2, "100", "1400"}, {'S', 3, "50", "500"}},
       {"-600", "600", "-100", "100", "23"}},
      {"nothing held", {{'S', 1, "10", "100"}}, {"0", "0", "100", "-100", "22"}},
      {"bonus shares lower the average",
       {{'B', 1, "100", "1000"}, {'D', 2, "100", "0"}, {'S', 3, "50", "600"}},
       {"-250", "250", "350", "-350", "22"}},
      {"shares moved in carry their cost",
       {{'I', 1, "10", "50"}, {'S', 2, "10", "50"}},
       {"-50", "50", "0", "0", "0"}},
      // A sell before any buy of its day holds nothing; the later buys of
      // the day count for the last sell only.
      {"one day in the order of the transactions",
       {{'S', 4, "10", "100"}, {'B', 4, "10", "300"}, {'B', 4, "10", "100"}, {'S', 4, "10", "100"}},
       {"-400", "400", "-300", "300", "23"}},
      // Costs are exact: 1 of 2 units costing 0.0003 takes 0.00015, which
      // rounds half to even to 0.0002; of 0.0001 it takes 0.00005 -> 0.
      {"half to even up",
       {{'B', 1, "2", "0.0003"}, {'S', 2, "1", "0"}},
       {"-0.0002", "0.0002", "-0.0002", "0.0002", "23"}},
      {"half to even down",
       {{'B', 1, "2", "0.0001"}, {'S', 2, "1", "0"}},
       {"0", "0", "0", "0", "0"}},
      {"thirds",
       {{'B', 1, "3", "10"}, {'S', 2, "1", "5"}},
       {"-3.3333", "3.3333", "1.6667", "-1.6667", "22"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying both tables makes each case start with no holding.
    book_.Exec("delete from TBStatement");
    book_.Exec("delete from TBTransaction");
    int last = 0;
    for (const Trade& trade : c.trades) last = Save(trade);
    EXPECT_EQ(SellOf(last), c.sell);
  }
}

TEST_F(HoldingRecalcTest, TheSellStillBringsItsProceedsToTheCashAccount) {
  Save({'B', 1, "100", "1000"});
  Save({'S', 2, "40", "600"});
  EXPECT_EQ(book_.Value(Format("select Sum(Amount) from TBStatement where AcctID=%d", {cash_})),
            "-400");
  // Cash holds -1000 from the buy plus 600 from the sell.
  EXPECT_EQ(Cached(cash_, 1), "-400");
  EXPECT_EQ(Cached(secu_, stock_), "60");
  // The hold cost is the 1000 paid less the 400 taken by the sell.
  EXPECT_DOUBLE_EQ(cache_.Find(secu_, stock_)->HoldCost, 600.0);
}

TEST_F(HoldingRecalcTest, ChangingAnEarlierBuyRecostsLaterSells) {
  const int buy = Save({'B', 1, "100", "1000"});
  const int sell = Save({'S', 5, "40", "600"});
  TStockBuy changed;
  ASSERT_TRUE(changed.Load(buy));
  changed.SetAmount(Money("2000"));
  ASSERT_TRUE(changed.Save());
  // At 2000 for 100 units the average is 20, so 40 units cost 800 against 600, a loss of 200 under
  // 23.
  EXPECT_EQ(SellOf(sell), (SellLines{"-800", "800", "-200", "200", "23"}));
}

TEST_F(HoldingRecalcTest, MovingABuyAfterASellRecostsFromTheEarlierDate) {
  const int buy = Save({'B', 1, "100", "1000"});
  const int sell = Save({'S', 5, "40", "600"});
  TStockBuy moved;
  ASSERT_TRUE(moved.Load(buy));
  moved.SetTDate(Day(2024, 3, 10));
  ASSERT_TRUE(moved.Save());
  // With the buy now after the sell, the sell holds nothing: cost 0, all 600 is profit, and the
  // whole 1000 stays in the holding.
  EXPECT_EQ(SellOf(sell), (SellLines{"0", "0", "600", "-600", "22"}));
  EXPECT_DOUBLE_EQ(cache_.Find(secu_, stock_)->HoldCost, 1000.0);

  // And back before it.
  moved.SetTDate(Day(2024, 3, 2));
  ASSERT_TRUE(moved.Save());
  EXPECT_EQ(SellOf(sell), (SellLines{"-400", "400", "200", "-200", "22"}));
}

TEST_F(HoldingRecalcTest, MovingABuyToAnotherAccountRecostsTheAccountItLeft) {
  const int other = AddAccount("第二证券", 8, 1, cash_);
  const int buy = Save({'B', 1, "100", "1000"});
  const int sell = Save({'S', 5, "40", "600"});
  TStockBuy moved;
  ASSERT_TRUE(moved.Load(buy));
  moved.SetAccount(other);
  ASSERT_TRUE(moved.Save());
  EXPECT_EQ(SellOf(sell), (SellLines{"0", "0", "600", "-600", "22"}));
  // The securities account drops to -40 once the buy moves to the other account.
  EXPECT_EQ(Cached(secu_, stock_), "-40");
  EXPECT_EQ(Cached(other, stock_), "100");
}

TEST_F(HoldingRecalcTest, DeletingABuyRecostsTheLaterSells) {
  const int buy = Save({'B', 1, "100", "1000"});
  Save({'B', 2, "100", "1400"});
  const int sell = Save({'S', 3, "50", "500"});
  TStockBuy first;
  first.ID = buy;
  ASSERT_TRUE(first.Delete());
  // Only the 100 units for 1400 remain, an average of 14, so 50 cost 700 against 500.
  EXPECT_EQ(SellOf(sell), (SellLines{"-700", "700", "-200", "200", "23"}));
  EXPECT_EQ(Cached(secu_, stock_), "50");
  EXPECT_TRUE(Lines(buy).empty());
}

TEST_F(HoldingRecalcTest, SharesMovedOutTakeTheirCostFromTheHolding) {
  Save({'B', 1, "100", "1000"});
  TStockOut out;
  out.SetAccount(secu_);
  out.SetSecurity(stock_);
  out.SetAmount(Money("30"));
  out.SetCost(Money("999"));  // ignored: the holding decides
  out.SetTDate(Day(2024, 3, 2));
  ASSERT_TRUE(out.Save());
  const auto lines = Lines(out.ID);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0][3], "-30");
  // 30 of 100 units at an average of 10 take 300, leaving a hold cost of 700; deleting the
  // move-out restores 1000.
  EXPECT_EQ(lines[0][4], "-300");
  EXPECT_DOUBLE_EQ(cache_.Find(secu_, stock_)->HoldCost, 700.0);

  ASSERT_TRUE(out.Delete());
  EXPECT_DOUBLE_EQ(cache_.Find(secu_, stock_)->HoldCost, 1000.0);
}

TEST(ShareOfHeldCost, IsExactAndRoundsHalfToEven) {
  // 1/3 of 10 and a value no double gives exactly.
  EXPECT_EQ(ShareOfHeldCost(Money("-1"), Money("3"), Money("10")).ToString(), "-3.3333");
  // 0.0005/2 is 0.00025, which rounds to even 0.0002, while 0.0007/2 is 0.00035, which rounds to
  // 0.0004.
  EXPECT_EQ(ShareOfHeldCost(Money("-1"), Money("2"), Money("0.0005")).ToString(), "-0.0002");
  EXPECT_EQ(ShareOfHeldCost(Money("-1"), Money("2"), Money("0.0007")).ToString(), "-0.0004");
  // Nothing held gives a cost of 0 rather than a division by zero.
  EXPECT_EQ(ShareOfHeldCost(Money("-5"), Money("0"), Money("10")).ToString(), "0");
  // Large holdings do not overflow.
  EXPECT_EQ(
      ShareOfHeldCost(Money("-300000000"), Money("900000000"), Money("900000000000")).ToString(),
      "-300000000000");
}

}  // namespace
}  // namespace quillo
