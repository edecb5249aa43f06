/*
 * Checks that each account class writes, loads and deletes its rows in the book. A parameterised
 * test runs the full lifecycle over every kind: default type code, name and currency; the rows
 * created by Save; refusal of a duplicate default name; the class rebuilt by LoadAccount; and the
 * rows removed by Delete. The fixture tests then cover kind-specific data: deposit rates and
 * schedules, loan rate history, asset and insurance fields, and the balance cache an insurance
 * fills. The fixture's Count takes a "table where ..." fragment and, like Value, returns text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "book/change_counter.h"
#include "ledger/accounts/asset_acct.h"
#include "ledger/accounts/cash_acct.h"
#include "ledger/accounts/check_acct.h"
#include "ledger/accounts/credit_card_acct.h"
#include "ledger/accounts/current_acct.h"
#include "ledger/accounts/debt_acct.h"
#include "ledger/accounts/exchange_acct.h"
#include "ledger/accounts/fixed_deposit_acct.h"
#include "ledger/accounts/gold_acct.h"
#include "ledger/accounts/insure_acct.h"
#include "ledger/accounts/money_acct.h"
#include "ledger/accounts/nmarket_debt_acct.h"
#include "ledger/accounts/open_fund_acct.h"
#include "ledger/accounts/prac_acct.h"
#include "ledger/accounts/security_acct.h"
#include "ledger/acct_obj_balance.h"
#include "ledger_book_fixture.h"
#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/format.h"

namespace quillo {
namespace {

// value() throws on an invalid date, so a typo in a test date fails loudly instead of becoming a
// zero date.
TDateTime Date(int y, int m, int d) {
  return EncodeDateTime({y, m, d}).value();
}

Currency Money(const char* text) {
  return Currency::Parse(text).value();
}

struct KindCase {
  const char* what;
  // A factory rather than an object, because the test needs a second fresh account of the same
  // kind.
  std::function<std::unique_ptr<TStdAcct>()> make;
  int acct_type;
  const char* default_name;
  // The CurrType a new account starts with; three kinds start with 1, the rest with 0.
  int new_curr_type;
  const char* own_table;  // "" for the kinds without one
};

// Each call of the returned lambda builds a new T owned by the caller.
template <typename T>
std::function<std::unique_ptr<TStdAcct>()> Maker() {
  return [] { return std::make_unique<T>(); };
}

class AccountKinds : public test::LedgerBook, public ::testing::WithParamInterface<KindCase> {};

TEST_P(AccountKinds, SaveLoadAndDeleteTheirRows) {
  const KindCase& kind = GetParam();
  std::unique_ptr<TStdAcct> account = kind.make();
  EXPECT_EQ(account->AcctType, kind.acct_type);
  EXPECT_EQ(account->Name, kind.default_name);
  EXPECT_EQ(account->CurrType, kind.new_curr_type);

  // Saved under the default name, with its satellite rows and its own row.
  account->Groups = {"1"};
  ASSERT_TRUE(account->Save());
  const int id = account->ID;
  ASSERT_GT(id, 0);
  EXPECT_EQ(Value(Format("select AcctType from TBStdAcct where ID=%d", {id})),
            std::to_string(kind.acct_type));
  EXPECT_EQ(Value(Format("select Name from TBStdAcct where ID=%d", {id})), kind.default_name);
  EXPECT_EQ(Count(Format("TBAcctDetail where AcctID=%d", {id})), "1");
  EXPECT_EQ(Count(Format("TBAcctState where AcctID=%d", {id})), "1");
  EXPECT_EQ(Count(Format("TBAcctRelation where AcctID=%d", {id})), "1");
  // An empty own_table marks kinds without a table of their own, so the check is skipped for them.
  if (*kind.own_table != '\0') {
    EXPECT_EQ(Count(Format("%s where AcctID=%d", {kind.own_table, id})), "1");
  }

  // A second new account of the kind under the default name is refused.
  EXPECT_FALSE(kind.make()->Save());
  // The refused save added no row, so the table still holds only the first account.
  EXPECT_EQ(Count("TBStdAcct"), "1");

  // LoadAccount makes the kind's class.
  std::unique_ptr<TStdAcct> loaded = TStdAcct::LoadAccount(id);
  ASSERT_NE(loaded, nullptr);
  // typeid on the dereferenced pointer gives the dynamic type, so LoadAccount must have built the
  // same subclass as the one saved.
  EXPECT_EQ(typeid(*loaded), typeid(*account));
  EXPECT_TRUE(loaded->Loaded);
  EXPECT_EQ(loaded->Name, kind.default_name);

  ASSERT_TRUE(loaded->Delete());
  EXPECT_EQ(Count(Format("TBStdAcct where ID=%d", {id})), "0");
  EXPECT_EQ(Count(Format("TBAcctDetail where AcctID=%d", {id})), "0");
  EXPECT_EQ(Count(Format("TBAcctState where AcctID=%d", {id})), "0");
  EXPECT_EQ(Count(Format("TBAcctRelation where AcctID=%d", {id})), "0");
  if (*kind.own_table != '\0') {
    EXPECT_EQ(Count(Format("%s where AcctID=%d", {kind.own_table, id})), "0");
  }
}

// Fixed deposits and bank products both keep their own row in TBDepositAcct.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AccountKinds,
    ::testing::Values(
        KindCase{"cash", Maker<TCashAcct>(), 1, "我的现金", 0, ""},
        KindCase{"current", Maker<TCurrentAcct>(), 2, "我的活期", 0, ""},
        KindCase{"credit_card", Maker<TCreditCardAcct>(), 3, "我的信用卡", 0, "TBCreditCardAcct"},
        KindCase{"check", Maker<TCheckAcct>(), 4, "我的个人支票", 0, ""},
        KindCase{"fixed_deposit", Maker<TFixedDepositAcct>(), 5, "我的定期存款", 0,
                 "TBDepositAcct"},
        KindCase{"debt", Maker<TDebtAcct>(), 6, "我的借贷款账户", 0, "TBDebtAcct"},
        KindCase{"asset", Maker<TAssetAcct>(), 7, "我的资产", 0, "TBAssetAcct"},
        KindCase{"security", Maker<TSecurityAcct>(), 8, "我的股票", 0, "TBSecurityAcct"},
        KindCase{"nmarket_debt", Maker<TNMarketDebtAcct>(), 9, "我的国债", 1, ""},
        KindCase{"open_fund", Maker<TOpenFundAcct>(), 10, "我的基金", 1, ""},
        KindCase{"prac", Maker<TPracAcct>(), 11, "我的物品", 0, ""},
        KindCase{"exchange", Maker<TExchangeAcct>(), 12, "我的外汇", 0, ""},
        KindCase{"insure", Maker<TInsureAcct>(), 13, "我的保险", 0, "TBInsure"},
        KindCase{"gold", Maker<TGoldAcct>(), 14, "我的黄金交易", 1, ""},
        KindCase{"money", Maker<TMoneyAcct>(), 15, "我的银行理财产品", 0, "TBDepositAcct"}),
    [](const auto& info) { return std::string(info.param.what); });

using OtherKinds = test::LedgerBook;

// TakeDefaultRate looks up a rate by CurrType, Type and Term and leaves Yrate unchanged when no
// term matches. Type 0 with Term 0 selects a different entry, 0.72.
TEST_F(OtherKinds, ADepositStartsTodayWithTheBanksRateForItsTerms) {
  TFixedDepositAcct deposit;
  EXPECT_EQ(deposit.BeginDate, DateOf(Now()));
  deposit.CurrType = 1;
  deposit.Type = 1;
  deposit.Term = 18;  // the longest term up to 18 months is the year's
  deposit.TakeDefaultRate();
  EXPECT_DOUBLE_EQ(deposit.Yrate, 2.25);
  deposit.Term = 2;  // no term that short: the rate stays
  deposit.TakeDefaultRate();
  EXPECT_DOUBLE_EQ(deposit.Yrate, 2.25);
  deposit.Type = 0;
  deposit.Term = 0;
  deposit.TakeDefaultRate();
  EXPECT_DOUBLE_EQ(deposit.Yrate, 0.72);
}

TEST_F(OtherKinds, ADepositKeepsItsTermsAndItsPlanAndReminder) {
  TFixedDepositAcct deposit;
  // Quotes in the name are kept. In the queries below each quote is doubled inside the
  // double-quoted literal, so the stored Describe is 定期[一年"定期"]存取款计划.
  deposit.Name = "一年\"定期\"";
  deposit.CurrType = 1;
  deposit.Type = 1;
  deposit.Term = 12;
  deposit.InitSum = Money("10000");
  deposit.TaxDeduct = true;
  deposit.EndAmount = Money("10225.5");
  deposit.BeginDate = Date(2006, 1, 1);
  deposit.EndDate = Date(2007, 1, 1);
  deposit.Yrate = 2.25;
  deposit.InformDate = 7;
  deposit.RemindFlag = 1;
  ASSERT_TRUE(deposit.Save());
  // This deposit gets two generated schedules, a plan and a reminder, each named from the account.
  EXPECT_EQ(Count(Format("TBSchedule where AcctID=%d", {deposit.ID})), "2");
  EXPECT_EQ(Count(Format("TBSchedule where AcctID=%d and Describe=\"%s\"",
                         {deposit.ID, "定期[一年\"\"定期\"\"]存取款计划"})),
            "1");
  EXPECT_EQ(Count(Format("TBSchedule where AcctID=%d and Describe=\"%s\"",
                         {deposit.ID, "定期[一年\"\"定期\"\"]到期提醒"})),
            "1");

  TFixedDepositAcct loaded;
  ASSERT_TRUE(loaded.Load(deposit.ID));
  EXPECT_EQ(loaded.Type, 1);
  EXPECT_EQ(loaded.Term, 12);
  EXPECT_EQ(loaded.InitSum, Money("10000"));
  EXPECT_TRUE(loaded.TaxDeduct);
  EXPECT_EQ(loaded.EndAmount, Money("10225.5"));
  EXPECT_EQ(loaded.BeginDate, Date(2006, 1, 1));
  EXPECT_EQ(loaded.EndDate, Date(2007, 1, 1));
  EXPECT_DOUBLE_EQ(loaded.Yrate, 2.25);
  EXPECT_EQ(loaded.InformDate, 7);
  EXPECT_EQ(loaded.RemindFlag, 1);

  // A rename reaches the schedules; a deposit type without them drops them.
  // Schedules of the account's own making stay.
  Exec(Format("insert into TBSchedule(AcctID,Describe) values(%d,\"每月取息\")", {deposit.ID}));
  // A rename rewrites both generated descriptions. The hand-made 每月取息 row is untouched, giving 3
  // rows.
  loaded.Name = "两年定期";
  ASSERT_TRUE(loaded.Save());
  EXPECT_EQ(Count("TBSchedule where Describe=\"定期[两年定期]到期提醒\""), "1");
  EXPECT_EQ(Count("TBSchedule where Describe=\"定期[两年定期]存取款计划\""), "1");
  EXPECT_EQ(Count(Format("TBSchedule where AcctID=%d", {deposit.ID})), "3");
  // Type 2 removes the two generated schedules and leaves only the hand-made one.
  loaded.Type = 2;
  ASSERT_TRUE(loaded.Save());
  EXPECT_EQ(Count(Format("TBSchedule where AcctID=%d", {deposit.ID})), "1");
  EXPECT_EQ(Value(Format("select Describe from TBSchedule where AcctID=%d", {deposit.ID})),
            "每月取息");
}

TEST_F(OtherKinds, ADepositSavesWhenTheSchedulesCannotBeKept) {
  // With TBSchedule gone, the schedule writes fail, yet Save still succeeds and writes the deposit
  // row.
  Exec("drop table TBSchedule");
  TFixedDepositAcct deposit;
  deposit.InitSum = Money("100");
  ASSERT_TRUE(deposit.Save());
  EXPECT_EQ(Value(Format("select InitSum from TBDepositAcct where AcctID=%d", {deposit.ID})),
            "100");
}

TEST_F(OtherKinds, ABankProductIsKeptLikeADeposit) {
  TMoneyAcct product;
  product.Type = 4;
  product.InitSum = Money("50000");
  ASSERT_TRUE(product.Save());
  EXPECT_EQ(Value(Format("select InitSum from TBDepositAcct where AcctID=%d", {product.ID})),
            "50000");
  EXPECT_EQ(Count(Format("TBSchedule where AcctID=%d", {product.ID})), "2");
  // The dynamic_cast confirms that LoadAccount rebuilt a TMoneyAcct and not some other class.
  std::unique_ptr<TStdAcct> loaded = TStdAcct::LoadAccount(product.ID);
  auto* as_product = dynamic_cast<TMoneyAcct*>(loaded.get());
  ASSERT_NE(as_product, nullptr);
  EXPECT_EQ(as_product->Type, 4);
  EXPECT_EQ(as_product->InitSum, Money("50000"));
}

TEST_F(OtherKinds, ALoanRecordsItsStartingRateOnceAndKeepsItsTerms) {
  TDebtAcct loan;
  loan.Name = "房贷";
  loan.Creditor = 2;
  loan.PayMode = 1;
  loan.BeginDate = Date(2006, 3, 1);
  loan.EndDate = Date(2026, 3, 1);
  loan.CorpusSum = Money("300000");
  loan.Times = 240;
  loan.AnnualRate = 51300;  // 5.13 %
  ASSERT_TRUE(loan.Save());
  const int id = loan.ID;
  EXPECT_EQ(Count(Format("TBDebtRate where AcctID=%d", {id})), "1");
  // The first save records the starting rate once, as stored: 51300.
  EXPECT_EQ(Value(Format("select Rate from TBDebtRate where AcctID=%d", {id})), "51300");
  EXPECT_EQ(Count(Format("TBSchedule where AcctID=%d and Describe=\"借款[房贷]还款计划\"", {id})),
            "1");

  // Later saves change the persons and the asset account only.
  loan.Creditor = 5;
  loan.Cautionern = 6;
  loan.AssetAcctID = 9;
  loan.CorpusSum = Money("1");
  loan.AnnualRate = 60000;
  // This save leaves the rate and schedule rows as they were. The loaded values below show
  // CorpusSum and AnnualRate kept their first-saved values.
  ASSERT_TRUE(loan.Save());
  EXPECT_EQ(Count(Format("TBDebtRate where AcctID=%d", {id})), "1");
  EXPECT_EQ(Count(Format("TBSchedule where AcctID=%d", {id})), "1");
  Exec(Format("insert into TBDebtRate(AcctID,TDate,Rate) values(%d,#2007-01-01#,54000)", {id}));

  TDebtAcct loaded;
  ASSERT_TRUE(loaded.Load(id));
  EXPECT_EQ(loaded.Creditor, 5);
  EXPECT_EQ(loaded.Cautionern, 6);
  EXPECT_EQ(loaded.AssetAcctID, 9);
  EXPECT_EQ(loaded.CorpusSum, Money("300000"));
  EXPECT_EQ(loaded.AnnualRate, 51300);
  EXPECT_EQ(loaded.Times, 240);
  // Rates is keyed by date text, and Rate is the stored value divided by 1,000,000. For example,
  // 54000 gives 0.054 and 51300 gives 0.0513.
  ASSERT_EQ(loaded.Rates.size(), 2u);
  EXPECT_DOUBLE_EQ(loaded.Rates.at("2006-03-01").Rate, 0.0513);
  EXPECT_DOUBLE_EQ(loaded.Rates.at("2007-01-01").Rate, 0.054);
  EXPECT_EQ(loaded.Rates.at("2007-01-01").AcctID, id);

  ASSERT_TRUE(loaded.Delete());
  EXPECT_EQ(Count(Format("TBDebtAcct where AcctID=%d", {id})), "0");
  EXPECT_EQ(Count(Format("TBSchedule where AcctID=%d", {id})), "0");
}

// The account rows are inserted by hand with no TBDebtRate row. Load then builds one entry from
// BeginDate and AnnualRate: 45000 becomes 0.045 under "2004-05-06".
TEST_F(OtherKinds, ALoanWithoutRateRowsHasItsStartingRate) {
  Exec(
      "insert into TBStdAcct(Name,AcctType,cacct,CurrType,Owner,HideFlag,Finished,WriteOff) "
      "values(\"旧借款\",6,0,1,0,0,0,0)");
  // The ID is assigned by the database, so it is read back by the unique name.
  const int id = std::stoi(Value("select ID from TBStdAcct where Name=\"旧借款\""));
  Exec(Format("insert into TBDebtAcct(AcctID,BeginDate,AnnualRate) values(%d,#2004-05-06#,45000)",
              {id}));
  TDebtAcct loan;
  ASSERT_TRUE(loan.Load(id));
  ASSERT_EQ(loan.Rates.size(), 1u);
  EXPECT_EQ(loan.Rates.begin()->first, "2004-05-06");
  EXPECT_DOUBLE_EQ(loan.Rates.begin()->second.Rate, 0.045);
  EXPECT_EQ(loan.Rates.begin()->second.Date, Date(2004, 5, 6));
}

TEST_F(OtherKinds, AnAssetKeepsItsData) {
  TAssetAcct asset;
  // Quotes in the text field must survive the save and the load.
  asset.AssetName = "住房\"一\"";
  asset.AssetValue = Money("800000.25");
  asset.AssetCalueCurrency = 1;
  asset.AssetType = 2;
  asset.DebtAcctID = 4;
  ASSERT_TRUE(asset.Save());
  TAssetAcct loaded;
  ASSERT_TRUE(loaded.Load(asset.ID));
  EXPECT_EQ(loaded.AssetName, "住房\"一\"");
  EXPECT_EQ(loaded.AssetValue, Money("800000.25"));
  EXPECT_EQ(loaded.AssetCalueCurrency, 1);
  EXPECT_EQ(loaded.AssetType, 2);
  EXPECT_EQ(loaded.DebtAcctID, 4);
}

TEST_F(OtherKinds, AnInsuranceKeepsItsPolicyItsInfoAndItsSchedulesEnd) {
  TInsureAcct policy;
  policy.Name = "养老保险";
  policy.CurrType = 1;
  policy.InsureOwner = 1;
  policy.Beneficiary = 2;
  policy.Insurer = 3;
  policy.Institution = 4;
  policy.Amount = Money("12000");
  policy.BeginDate = Date(2005, 1, 1);
  policy.EndDate = Date(2035, 1, 1);
  policy.Years = 30;
  policy.IsForLife = true;
  // InsureType 11 keeps a TBInsureAcctInfo row, while type 1 in the next test keeps none.
  policy.InsureType = 11;
  policy.AsSave = true;
  policy.Info.City = "北京";
  policy.Info.Balance = Money("345.6");
  policy.Info.JobDate = Date(2000, 7, 1);
  policy.Info.OverCausation = "无";
  ASSERT_TRUE(policy.Save());
  EXPECT_EQ(Count(Format("TBInsureAcctInfo where AcctID=%d", {policy.ID})), "1");
  Exec(
      Format("insert into TBSchedule(AcctID,Describe,Endflag) values(%d,\"缴费\",0)", {policy.ID}));
  // Finishing the account and saving sets Endflag on its schedules, which reads back as the text
  // "True".
  policy.SetFinished(true);
  ASSERT_TRUE(policy.Save());
  EXPECT_EQ(Value(Format("select Endflag from TBSchedule where AcctID=%d", {policy.ID})), "True");

  TInsureAcct loaded;
  ASSERT_TRUE(loaded.Load(policy.ID));
  EXPECT_EQ(loaded.InsureOwner, 1);
  EXPECT_EQ(loaded.Beneficiary, 2);
  EXPECT_EQ(loaded.Insurer, 3);
  EXPECT_EQ(loaded.Institution, 4);
  EXPECT_EQ(loaded.Amount, Money("12000"));
  EXPECT_EQ(loaded.EndDate, Date(2035, 1, 1));
  EXPECT_EQ(loaded.Years, 30);
  EXPECT_TRUE(loaded.IsForLife);
  EXPECT_TRUE(loaded.AsSave);
  EXPECT_EQ(loaded.Info.City, "北京");
  EXPECT_EQ(loaded.Info.Balance, Money("345.6"));
  EXPECT_EQ(loaded.Info.JobDate, Date(2000, 7, 1));
  EXPECT_EQ(loaded.Info.OverCausation, "无");

  ASSERT_TRUE(loaded.Delete());
  EXPECT_EQ(Count(Format("TBInsure where AcctID=%d", {policy.ID})), "0");
  EXPECT_EQ(Count(Format("TBInsureAcctInfo where AcctID=%d", {policy.ID})), "0");
}

TEST_F(OtherKinds, OnlySocialInsuranceTypesKeepInfoRows) {
  TInsureAcct policy;
  policy.InsureType = 1;
  policy.Info.City = "上海";
  ASSERT_TRUE(policy.Save());
  EXPECT_EQ(Count("TBInsureAcctInfo"), "0");
}

TEST_F(OtherKinds, AnInsurancesBalanceIsWhatItSavedWhenItCountsAsSaving) {
  TAcctObjBalance cache;
  // AcctObjBalance() returns a reference to the shared cache pointer. A local cache is swapped in
  // so the test can inspect it, and the old pointer is put back at the end.
  TAcctObjBalance* previous = AcctObjBalance();
  AcctObjBalance() = &cache;
  TInsureAcct policy;
  policy.CurrType = 1;
  policy.AsSave = true;
  ASSERT_TRUE(policy.Save());
  Exec(
      Format("insert into TBStatement(TransID,AcctID,TransObjectID,Amount,TransDate) "
             "values(1,%d,1,100.5,#2006-01-01#)",
             {policy.ID}));
  Exec(
      Format("insert into TBStatement(TransID,AcctID,TransObjectID,Amount,TransDate) "
             "values(2,%d,1,200,#2006-02-01#)",
             {policy.ID}));
  // With AsSave set, the balance for object 1 is the sum of the account's statement amounts: 100.5
  // + 200 = 300.5.
  policy.UpdateBalance();
  ASSERT_NE(cache.Find(policy.ID, 1), nullptr);
  EXPECT_EQ(cache.Find(policy.ID, 1)->Balance, Money("300.5"));
  policy.AsSave = false;
  // With AsSave cleared, the cached balance becomes a zero Currency.
  policy.UpdateBalance();
  EXPECT_EQ(cache.Find(policy.ID, 1)->Balance, Currency());
  AcctObjBalance() = previous;
}

}  // namespace
}  // namespace quillo
