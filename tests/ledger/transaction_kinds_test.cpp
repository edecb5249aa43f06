/*
 * Tests each kind of transaction: how its setters fill the statement lines, what Save writes to
 * the header and lines, and what Load gives back. TransactionKindsTest adds a wallet and a bank
 * account and picks an expense and an income category. SecurityKindsTest adds a securities account
 * and one security, and Trade sets up a trade on them. Expected lines are read through Lines,
 * header columns through Summary, and balances through Cached from the shared cache. Getters
 * report amounts from the kind's own view, which can differ in sign from the stored lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ledger/transactions/acct_bala_adjust.h"
#include "ledger/transactions/asset_trans.h"
#include "ledger/transactions/cash_withdraw.h"
#include "ledger/transactions/debt.h"
#include "ledger/transactions/inc_exp.h"
#include "ledger/transactions/insure.h"
#include "ledger/transactions/reconcile.h"
#include "ledger/transactions/split.h"
#include "ledger/transactions/stock_in_out.h"
#include "ledger/transactions/stock_trans.h"
#include "ledger/transactions/xfer.h"
#include "transaction_book.h"

namespace quillo {
namespace {

using test::TransactionBook;
using Rows = std::vector<std::vector<std::string>>;

Currency Money(const std::string& text) {
  return *Currency::Parse(text);
}

class TransactionKindsTest : public TransactionBook {
 protected:
  TransactionKindsTest() {
    wallet_ = AddAccount("钱包", 1);
    bank_ = AddAccount("活期", 2);
    // The lowest category with CType 2 and an ID of 100 or above serves as the expense category,
    // and the lowest with CType 1 as income.
    expense_ = std::stoi(book_.Value("select Min(ID) from TBCategory where CType=2 and ID>=100"));
    income_ = std::stoi(book_.Value("select Min(ID) from TBCategory where CType=1 and ID>=100"));
  }
  // Returns the header columns in the fixed order TransType, CategoryID, AcctNo1, AcctNo2,
  // AssetID1, AssetID2, Sum1, Sum2. Indexing [0] assumes the row exists.
  std::vector<std::string> Summary(int id) {
    return book_.Rows(
        Format("select TransType,CategoryID,AcctNo1,AcctNo2,AssetID1,AssetID2,Sum1,Sum2 from "
               "TBTransaction where ID=%d",
               {id}))[0];
  }
  static std::string S(int n) { return std::to_string(n); }

  int wallet_ = 0;
  int bank_ = 0;
  int expense_ = 0;
  int income_ = 0;
};

TEST_F(TransactionKindsTest, AnExpenseStoresTheAccountLineNegativeAndTheCounterLinePositive) {
  TIncExp t;
  t.SetCategory(expense_);
  EXPECT_EQ(t.TransType(), 2);
  t.SetAccount(wallet_);
  t.SetAmount(Money("50"));
  EXPECT_EQ(t.GetAmount().ToString(), "50");
  ASSERT_TRUE(t.Save());
  // The account line carries -50 and a counter line with AcctID -1 carries +50, so the two lines
  // sum to zero while GetAmount still reads 50.
  EXPECT_EQ(Lines(t.ID), (Rows{{S(wallet_), S(expense_), "1", "-50", "0", "0"},
                               {"-1", S(expense_), "1", "50", "0", "0"}}));
  EXPECT_EQ(Summary(t.ID),
            (std::vector<std::string>{"2", S(expense_), S(wallet_), "0", "1", "0", "-50", "0"}));
  EXPECT_EQ(Cached(wallet_, 1), "-50");

  TIncExp loaded;
  ASSERT_TRUE(loaded.Load(t.ID));
  EXPECT_EQ(loaded.TransType(), 2);
  EXPECT_EQ(loaded.GetCategory(), expense_);
  EXPECT_EQ(loaded.GetAccount(), wallet_);
  EXPECT_EQ(loaded.GetAmount().ToString(), "50");
}

TEST_F(TransactionKindsTest, AnAmountSetBeforeTheCategoryKeepsItsIncomeSign) {
  TIncExp t;
  t.SetAmount(Money("50"));  // signed for income, the new object's kind
  t.SetCategory(expense_);
  t.SetAccount(wallet_);
  ASSERT_TRUE(t.Save());
  // The amount was signed as income, so the stored line stays +50. Once the category makes the
  // transaction an expense, GetAmount reads that line as -50.
  EXPECT_EQ(Lines(t.ID)[0][3], "50");
  EXPECT_EQ(t.GetAmount().ToString(), "-50");
}

TEST_F(TransactionKindsTest, IncomeNeedsCategoryAccountAndCurrency) {
  TIncExp t;
  t.SetCategory(income_);
  t.SetAmount(Money("10"));
  t.SetAccount(9999);  // no such account: nothing changes
  EXPECT_EQ(t.GetAccount(), 0);
  // Without an account the save fails.
  EXPECT_FALSE(t.Save());
  t.SetCategory(9999);  // no such category: nothing changes
  EXPECT_EQ(t.GetCategory(), income_);
  t.SetAccount(wallet_);
  // The currency comes from the account set just before, which has currency 1.
  EXPECT_EQ(t.GetCurrency(), 1);
  ASSERT_TRUE(t.Save());
  EXPECT_EQ(Cached(wallet_, 1), "10");
}

TEST_F(TransactionKindsTest, ATransferMovesTheAmountFromOneAccountToTheOther) {
  TCashXfer t;
  t.SetFromAcct(bank_);
  t.SetToAcct(wallet_);
  t.SetCurrency(1);
  t.SetAmount(Money("100"));
  EXPECT_EQ(t.GetAmount().ToString(), "100");
  ASSERT_TRUE(t.Save());
  // The from line takes -100 and the to line +100, in the same currency.
  EXPECT_EQ(Lines(t.ID), (Rows{{S(bank_), "0", "1", "-100", "0", "0"},
                               {S(wallet_), "0", "1", "100", "0", "0"}}));
  EXPECT_EQ(Summary(t.ID),
            (std::vector<std::string>{"4", "0", S(bank_), S(wallet_), "1", "1", "-100", "100"}));
  EXPECT_EQ(Cached(bank_, 1), "-100");
  EXPECT_EQ(Cached(wallet_, 1), "100");

  TCashXfer loaded;
  ASSERT_TRUE(loaded.Load(t.ID));
  EXPECT_EQ(loaded.GetFromAcct(), bank_);
  EXPECT_EQ(loaded.GetToAcct(), wallet_);
  EXPECT_EQ(loaded.GetAmount().ToString(), "100");
}

TEST_F(TransactionKindsTest, ATransferNeedsOneAccount) {
  TCashXfer t;
  t.SetCurrency(1);
  t.SetAmount(Money("5"));
  // With neither account set, the save fails.
  EXPECT_FALSE(t.Save());
  t.SetFromAcct(bank_);
  ASSERT_TRUE(t.Save());
  // With only the from account set, the second line is still written, with AcctID 0.
  EXPECT_EQ(Lines(t.ID)[1][0], "0");
  EXPECT_EQ(Cached(bank_, 1), "-5");
}

TEST_F(TransactionKindsTest, ABalanceAdjustmentIsSignedByItsDirection) {
  TCashAdjust t;
  // Direction -1 turns the entered 30 into -30 on the stored line, while GetAmount keeps the
  // unsigned 30.
  t.SetDirection(-1);
  t.SetAmount(Money("30"));
  EXPECT_EQ(t.GetAmount().ToString(), "30");
  t.SetAccount(wallet_);
  EXPECT_FALSE(t.Save());  // no transaction object
  t.SetTransObject(1);
  ASSERT_TRUE(t.Save());
  EXPECT_EQ(Lines(t.ID), (Rows{{S(wallet_), "0", "1", "-30", "0", "0"}}));
  EXPECT_EQ(Summary(t.ID),
            (std::vector<std::string>{"0", "0", S(wallet_), "0", "1", "0", "-30", "0"}));
  EXPECT_EQ(Cached(wallet_, 1), "-30");

  t.SetDirection(1);  // the amount turns with the direction
  ASSERT_TRUE(t.Save());
  // The re-save replaces the -30 line with +30, so the balance goes to 30 rather than 0.
  EXPECT_EQ(Cached(wallet_, 1), "30");

  TCashAdjust loaded;
  ASSERT_TRUE(loaded.Load(t.ID));
  EXPECT_EQ(loaded.Direction(), 1);
  EXPECT_EQ(loaded.GetAmount().ToString(), "30");

  TCashAdjust zero;
  zero.SetAccount(wallet_);
  zero.SetTransObject(1);
  EXPECT_TRUE(zero.Save());  // a zero adjustment is stored
}

TEST_F(TransactionKindsTest, AReconciliationIsOneLineOrAnIncomeOrExpense) {
  TReconcile plain;
  plain.SetAccount(wallet_);
  plain.SetTransObject(1);
  EXPECT_FALSE(plain.Save());  // amount 0
  plain.SetAmount(Money("-8"));
  ASSERT_TRUE(plain.Save());
  EXPECT_EQ(Lines(plain.ID), (Rows{{S(wallet_), "0", "1", "-8", "0", "0"}}));
  // A plain reconciliation is stored as one line with type code 7.
  EXPECT_EQ(Summary(plain.ID)[0], "7");

  struct Case {
    const char* amount;
    const char* category;
    const char* type;
  };
  // Positive amounts are stored with category 6 and type 1, and negative ones with category 7 and
  // type 2. Each gets a counter line of the opposite sign on AcctID -1.
  for (const Case& c : {Case{"12", "6", "1"}, Case{"-12", "7", "2"}}) {
    TReconcile t;
    t.SetAccount(wallet_);
    t.SetTransObject(1);
    t.SetAmount(Money(c.amount));
    t.SetAsIncExp(true);
    ASSERT_TRUE(t.Save());
    EXPECT_EQ(Lines(t.ID),
              (Rows{{S(wallet_), c.category, "1", c.amount, "0", "0"},
                    {"-1", c.category, "1", (-Money(c.amount)).ToString(), "0", "0"}}));
    EXPECT_EQ(Summary(t.ID)[0], c.type);
    EXPECT_EQ(Summary(t.ID)[1], c.category);
  }
}

class SecurityKindsTest : public TransactionKindsTest {
 protected:
  SecurityKindsTest() {
    // The securities account uses account type 8 and currency 1, with no linked cash account.
    secu_ = AddAccount("我的股票", 8, 1, 0);
    stock_ = AddSecurity("浦发银行", "600000");
  }
  template <class Kind>
  std::unique_ptr<Kind> Trade(const std::string& quantity, const std::string& amount,
                              int cash = 0) {
    auto t = std::make_unique<Kind>();
    t->SetAccount(secu_);
    t->SetCashAccount(cash);
    t->SetSecurity(stock_);
    t->SetQuantity(Money(quantity));
    t->SetAmount(Money(amount));
    return t;
  }
  int secu_ = 0;
  int stock_ = 0;
};

TEST_F(SecurityKindsTest, ABuyStoresUnitsInAndMoneyOut) {
  auto buy = Trade<TStockBuy>("100", "1000", wallet_);
  EXPECT_EQ(buy->GetQuantity().ToString(), "100");
  EXPECT_EQ(buy->GetAmount().ToString(), "1000");
  ASSERT_TRUE(buy->Save());
  // The security line holds the 100 units with cost 1000 and ESum -1000, and the cash line takes
  // -1000 from the wallet. Both lines carry category 20.
  EXPECT_EQ(Lines(buy->ID), (Rows{{S(secu_), "20", S(stock_), "100", "1000", "-1000"},
                                  {S(wallet_), "20", "1", "-1000", "0", "0"}}));
  EXPECT_EQ(Summary(buy->ID), (std::vector<std::string>{"13", "0", S(secu_), S(wallet_), S(stock_),
                                                        "1", "100", "-1000"}));
  EXPECT_EQ(Cached(wallet_, 1), "-1000");
  // The cache keys balances by account and object, so the securities account holds 100 units under
  // the security's ID.
  EXPECT_EQ(Cached(secu_, stock_), "100");

  TStockBuy loaded;
  ASSERT_TRUE(loaded.Load(buy->ID));
  EXPECT_EQ(loaded.GetAccount(), secu_);
  EXPECT_EQ(loaded.GetCashAccount(), wallet_);
  EXPECT_EQ(loaded.GetSecurity(), stock_);
  EXPECT_EQ(loaded.GetCurrency(), 1);
  EXPECT_EQ(loaded.GetQuantity().ToString(), "100");
  EXPECT_EQ(loaded.GetAmount().ToString(), "1000");
  // The cost is read back from the security line.
  EXPECT_EQ(loaded.GetCost().ToString(), "1000");
}

TEST_F(SecurityKindsTest, TheCashLineGoesToTheOwnCashAccountOrTheSecuritiesAccount) {
  auto alone = Trade<TStockBuy>("1", "10");
  ASSERT_TRUE(alone->Save());
  // With no cash account on the trade or the account, the cash line goes to the securities account
  // itself.
  EXPECT_EQ(Lines(alone->ID)[1][0], S(secu_));
  EXPECT_EQ(Summary(alone->ID)[3], S(secu_));

  // Linking the bank account through cacct sends the next trade's cash line there instead.
  book_.Exec(Format("update TBStdAcct set cacct=%d where ID=%d", {bank_, secu_}));
  auto linked = Trade<TStockBuy>("1", "10");
  ASSERT_TRUE(linked->Save());
  EXPECT_EQ(Lines(linked->ID)[1][0], S(bank_));
  EXPECT_EQ(Summary(linked->ID)[3], S(bank_));
}

TEST_F(SecurityKindsTest, TradesNeedAnAccountAndASecurity) {
  TStockBuy buy;
  buy.SetSecurity(stock_);
  EXPECT_FALSE(buy.Save());
  TStockSell sell;
  sell.SetAccount(secu_);
  EXPECT_FALSE(sell.Save());
  // Neither failing save leaves a header row.
  EXPECT_EQ(book_.Value("select count(*) from TBTransaction"), "0");
}

TEST_F(SecurityKindsTest, ASellAlwaysHasFourLines) {
  auto sell = Trade<TStockSell>("40", "600", wallet_);
  ASSERT_TRUE(sell->Save());
  const Rows lines = Lines(sell->ID);
  ASSERT_EQ(lines.size(), 4u);
  // The first line takes the 40 units out and records the 600 proceeds as ESum. The header holds
  // -40 units and 600 money.
  EXPECT_EQ(lines[0], (std::vector<std::string>{S(secu_), "20", S(stock_), "-40", "0", "600"}));
  // Of the four lines only the first and last are checked here, and the last goes to AcctID -1.
  EXPECT_EQ(lines[3][0], "-1");
  EXPECT_EQ(Summary(sell->ID)[6], "-40");
  EXPECT_EQ(Summary(sell->ID)[7], "600");
  EXPECT_EQ(Cached(wallet_, 1), "600");
}

TEST_F(SecurityKindsTest, BonusSharesAndInterest) {
  auto bonus = Trade<TStockDivid>("10", "99");
  // A bonus-share trade writes the 10 units in against a counter line, with no cash line; the
  // amount of 99 is not stored.
  ASSERT_TRUE(bonus->Save());
  EXPECT_EQ(Lines(bonus->ID), (Rows{{S(secu_), "0", S(stock_), "10", "0", "0"},
                                    {"-1", "0", S(stock_), "-10", "0", "0"}}));

  auto interest = Trade<TStockInterest>("5", "30", wallet_);
  // Interest carries no units, so the quantity set to 5 reads back as 0.
  EXPECT_EQ(interest->GetQuantity().ToString(), "0");
  ASSERT_TRUE(interest->Save());
  EXPECT_EQ(Lines(interest->ID), (Rows{{S(secu_), "24", S(stock_), "0", "0", "30"},
                                       {S(wallet_), "24", "1", "30", "0", "0"},
                                       {"-1", "24", "1", "-30", "0", "0"}}));

  auto reducing = Trade<TStockInterest>("0", "30", wallet_);
  reducing->SetReducesCost(true);
  ASSERT_TRUE(reducing->Save());
  // Reducing the cost stores -30 as cost on the security line and leaves out the counter line,
  // with the cash line under category 0.
  EXPECT_EQ(Lines(reducing->ID), (Rows{{S(secu_), "24", S(stock_), "0", "-30", "30"},
                                       {S(wallet_), "0", "1", "30", "0", "0"}}));
  TStockInterest loaded;
  ASSERT_TRUE(loaded.Load(reducing->ID));
  EXPECT_TRUE(loaded.ReducesCost());
  // Loading another row into the same object carries nothing over.
  ASSERT_TRUE(loaded.Load(interest->ID));
  // ReducesCost is read from the stored row, not carried over from the earlier load.
  EXPECT_FALSE(loaded.ReducesCost());
  EXPECT_EQ(loaded.GetAmount().ToString(), "30");
}

TEST_F(TransactionKindsTest, ALoadedObjectCarriesNothingOfItsPreviousRow) {
  TIncExp with_counter;
  with_counter.SetCategory(expense_);
  with_counter.SetAccount(wallet_);
  with_counter.SetAmount(Money("9"));
  ASSERT_TRUE(with_counter.Save());
  // Rewriting the counter line's AcctID to -7 gives this row a counter code that the other row
  // lacks.
  book_.Exec(
      Format("update TBStatement set AcctID=-7 where TransID=%d and AcctID=-1", {with_counter.ID}));
  TIncExp plain;
  plain.SetCategory(income_);
  plain.SetAccount(bank_);
  plain.SetAmount(Money("3"));
  ASSERT_TRUE(plain.Save());

  TIncExp reused;
  ASSERT_TRUE(reused.Load(with_counter.ID));
  // The test expects CounterCode 7 from the AcctID -7 line.
  EXPECT_EQ(reused.CounterCode(), 7);
  ASSERT_TRUE(reused.Load(plain.ID));
  // Loading the second row resets the code to 0 and takes that row's account and income type code
  // 1.
  EXPECT_EQ(reused.CounterCode(), 0);
  EXPECT_EQ(reused.GetAccount(), bank_);
  EXPECT_EQ(reused.TransType(), 1);
}

TEST_F(TransactionKindsTest, GoldKindsTakeTheBooksGold) {
  // The gold security is the value stored in TBSystem under ID 6, and each gold kind takes it as
  // its object or security when built.
  const int gold = std::stoi(book_.Value("select SysValue from TBSystem where ID=6"));
  EXPECT_EQ(TGoldIn().GetTransObject(), gold);
  EXPECT_EQ(TGoldOut().GetTransObject(), gold);
  EXPECT_EQ(TGoldBuy().GetSecurity(), gold);
  EXPECT_EQ(TGoldSell().GetSecurity(), gold);
}

TEST_F(TransactionKindsTest, TheRestOfTheFamilyKeepTheirParentsBehaviour) {
  // Kinds without behaviour of their own act as their parent: check the
  // parent and that a saved and loaded object keeps its lines.
  EXPECT_NE(dynamic_cast<TSell*>(TStdTransaction::CreateByType(56).get()), nullptr);
  EXPECT_NE(dynamic_cast<TBuy*>(TStdTransaction::CreateByType(29).get()), nullptr);
  EXPECT_NE(dynamic_cast<TStockInterest*>(TStdTransaction::CreateByType(26).get()), nullptr);
  EXPECT_NE(dynamic_cast<TAcctBalaAdjust*>(TStdTransaction::CreateByType(12).get()), nullptr);
  // Code 12 builds a TAcctBalaAdjust that is not a TStockIn.
  EXPECT_EQ(dynamic_cast<TStockIn*>(TStdTransaction::CreateByType(12).get()), nullptr);
  EXPECT_NE(dynamic_cast<TCashAdjust*>(TStdTransaction::CreateByType(51).get()), nullptr);
  EXPECT_NE(dynamic_cast<TCashwithdraw*>(TStdTransaction::CreateByType(59).get()), nullptr);
  EXPECT_NE(dynamic_cast<TDebtPay*>(TStdTransaction::CreateByType(37).get()), nullptr);
  EXPECT_NE(dynamic_cast<TInsureGetFee*>(TStdTransaction::CreateByType(47).get()), nullptr);
  EXPECT_NE(dynamic_cast<TCashXfer*>(TStdTransaction::CreateByType(8).get()), nullptr);

  TDebtLend lend;
  // The lines are added directly, without the kind's setters.
  lend.Statements.Add({0, bank_, 0, 1, Money("-200"), {}, {}, {}});
  lend.Statements.Add({0, wallet_, 0, 1, Money("200"), {}, {}, {}});
  ASSERT_TRUE(lend.Save());
  const auto loaded = TStdTransaction::LoadTransaction(lend.ID);
  ASSERT_NE(dynamic_cast<TDebtLend*>(loaded.get()), nullptr);
  EXPECT_EQ(loaded->Statements.Count(), 2);
  // The header gets type code 33 from the lend kind.
  EXPECT_EQ(Summary(lend.ID)[0], "33");
}

TEST_F(TransactionKindsTest, ACurrencyChangingTransferTakesEachAccountsCurrency) {
  const int dollars = AddAccount("美元户", 2, 2);
  TCurrChgXfer t;
  t.SetFromAcct(wallet_);
  t.SetToAcct(dollars);
  // Each side's currency comes from its account: the wallet has currency 1 and the new account
  // currency 2.
  EXPECT_EQ(t.GetFromCurrency(), 1);
  EXPECT_EQ(t.GetToCurrency(), 2);
}

}  // namespace
}  // namespace quillo
