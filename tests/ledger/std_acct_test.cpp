/*
 * Exercises the account classes (cash, current, credit card and securities) against a fresh ledger
 * book. Saving trims and cuts the name and refuses duplicate names. It writes the account row with
 * its detail, state, group and kind rows as one unit. Loading replaces every field, or falls back
 * to the class defaults when it fails, and deleting a loaded account removes everything that hangs
 * on it. Rows the objects cannot produce are written with raw SQL, and tables are dropped to make
 * a statement fail, which shows that a save or delete is undone as a whole. The change counter
 * shows a successful operation counts once and a refused one not at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "book/change_counter.h"
#include "ledger/accounts/cash_acct.h"
#include "ledger/accounts/credit_card_acct.h"
#include "ledger/accounts/current_acct.h"
#include "ledger/accounts/security_acct.h"
#include "ledger/acct_obj_balance.h"
#include "ledger_book_fixture.h"
#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/format.h"

namespace quillo {
namespace {

using Accounts = test::LedgerBook;

// 25 Chinese characters: 50 bytes in the desktop code page.
const std::string k25Chinese = "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰";

// Shorthand for a calendar date as a TDateTime; value() assumes the date is valid, which each
// caller here ensures.
TDateTime Date(int y, int m, int d) {
  return EncodeDateTime({y, m, d}).value();
}

TEST_F(Accounts, ANewAccountIsSavedTrimmedWithItsSatelliteRows) {
  TCashAcct cash;
  cash.Name = "  零钱包 ";
  cash.CurrType = 1;
  cash.Description = "日常";
  // The save trims the name and creates the account row plus exactly one detail row and one state
  // row, counting as one change.
  ASSERT_TRUE(cash.Save());
  ASSERT_GT(cash.ID, 0);
  EXPECT_EQ(cash.Name, "零钱包");
  EXPECT_EQ(Value(Format("select Name from TBStdAcct where ID=%d", {cash.ID})), "零钱包");
  EXPECT_EQ(Value(Format("select AcctType from TBStdAcct where ID=%d", {cash.ID})), "1");
  EXPECT_EQ(Count(Format("TBAcctDetail where AcctID=%d", {cash.ID})), "1");
  EXPECT_EQ(Count(Format("TBAcctState where AcctID=%d", {cash.ID})), "1");
  EXPECT_EQ(ChangeCounter(), 2);

  // A second save updates the same row.
  const int id = cash.ID;
  cash.Description = "改过";
  ASSERT_TRUE(cash.Save());
  EXPECT_EQ(cash.ID, id);
  EXPECT_EQ(Count("TBStdAcct"), "1");
  EXPECT_EQ(Count(Format("TBAcctDetail where AcctID=%d", {id})), "1");
  EXPECT_EQ(Value(Format("select Description from TBStdAcct where ID=%d", {id})), "改过");
}

// The field what names the generated case; given is the name assigned, and stored is the name
// expected after the save and after a reload.
struct NameCase {
  const char* what;
  std::string given;
  std::string stored;
};

class AccountNames : public test::LedgerBook, public ::testing::WithParamInterface<NameCase> {};

// The name limit is 100 bytes. 25 wide characters (50 bytes) fit and 120 letters keep 100. 99
// letters plus a two-byte character would make 101, so the cut falls before that character.
TEST_P(AccountNames, AreStoredWithinTheNameLimit) {
  TCurrentAcct account;
  account.Name = GetParam().given;
  ASSERT_TRUE(account.Save());
  EXPECT_EQ(account.Name, GetParam().stored);
  EXPECT_EQ(Value(Format("select Name from TBStdAcct where ID=%d", {account.ID})),
            GetParam().stored);
  TCurrentAcct loaded;
  ASSERT_TRUE(loaded.Load(account.ID));
  EXPECT_EQ(loaded.Name, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountNames,
    ::testing::Values(NameCase{"double_quote", "工行\"牡丹\"卡", "工行\"牡丹\"卡"},
                      NameCase{"chinese_25", k25Chinese, k25Chinese},
                      NameCase{"ascii_120", std::string(120, 'a'), std::string(100, 'a')},
                      NameCase{"cut_in_a_character", std::string(99, 'a') + "账户",
                               std::string(99, 'a')}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Accounts, ASecondAccountOfTheSameNameIsRefusedAndWritesNothing) {
  TCreditCardAcct first;
  first.Name = "招行信用卡";
  ASSERT_TRUE(first.Save());
  const std::string detail_rows = Count("TBAcctDetail");
  const int counter = ChangeCounter();

  TCreditCardAcct second;
  // The leading space is trimmed before the duplicate check, so this name equals the first
  // account's.
  second.Name = " 招行信用卡";
  second.Limited = Currency::Parse("5000").value();
  second.Groups = {"1"};
  // Besides the account row, the refused save must leave the kind, state and group rows unwritten.
  EXPECT_FALSE(second.Save());
  EXPECT_EQ(second.ID, 0);
  EXPECT_EQ(Count("TBStdAcct"), "1");
  EXPECT_EQ(Count("TBAcctDetail"), detail_rows);
  // No row of the refused account lands under key 0.
  EXPECT_EQ(Count("TBCreditCardAcct where AcctID=0"), "0");
  EXPECT_EQ(Count("TBAcctState where AcctID=0"), "0");
  EXPECT_EQ(Count("TBAcctRelation"), "0");
  EXPECT_EQ(ChangeCounter(), counter);

  // Renaming to another account's name is refused too; the stored account
  // keeps its row.
  TCashAcct other;
  other.Name = "现金";
  ASSERT_TRUE(other.Save());
  other.Name = "招行信用卡";
  EXPECT_FALSE(other.Save());
  EXPECT_EQ(Value(Format("select Name from TBStdAcct where ID=%d", {other.ID})), "现金");

  // Saving an account under its own name is no duplicate.
  first.Limited = Currency::Parse("8000").value();
  EXPECT_TRUE(first.Save());
  EXPECT_EQ(Value(Format("select Limited from TBCreditCardAcct where AcctID=%d", {first.ID})),
            "8000");
}

// Both unsaved cash accounts take the default name, so the second collides with the first.
TEST_F(Accounts, TwoNewAccountsUnderTheDefaultNameAreOneTooMany) {
  TCashAcct first;
  ASSERT_TRUE(first.Save());
  EXPECT_EQ(first.Name, "我的现金");
  TCashAcct second;
  EXPECT_FALSE(second.Save());
}

TEST_F(Accounts, AnAccountIsNeverItsOwnCashAccount) {
  TSecurityAcct account;
  ASSERT_TRUE(account.Save());
  // A cacct pointing at the account itself is reset to 0 by the save, both in the field and in the
  // row.
  account.cacct = account.ID;
  ASSERT_TRUE(account.Save());
  EXPECT_EQ(account.cacct, 0);
  EXPECT_EQ(Value(Format("select cacct from TBStdAcct where ID=%d", {account.ID})), "0");
}

TEST_F(Accounts, DetailStateAndGroupsRoundTrip) {
  TCurrentAcct account;
  account.Name = "活期\"甲\"";
  account.CurrType = 1;
  account.Owner = 3;
  account.HideFlag = true;
  account.WriteOff = 1;
  // Groups hold group IDs as strings, and each one becomes one TBAcctRelation row.
  account.Groups = {"1", "2"};
  account.Detail().SetAcctNo("6222\"0001");
  account.Detail().SetTele("010-12345678");
  account.Detail().SetPassword("pw");
  account.Detail().SetNote("备注");
  account.Detail().SetContact("王经理");
  account.Detail().SetIsOnline(true);
  account.Detail().InstitutionID = 7;
  account.Detail().BankID = 4;
  account.Detail().Rate = 1.126;
  // The half-day fraction checks that the time of day survives the round trip, not only the date.
  account.State().LastDownloadDate = Date(2006, 5, 1) + 0.5;
  account.State().OnlineBalance = Currency::Parse("1234.5678").value();
  ASSERT_TRUE(account.Save());
  EXPECT_EQ(Count(Format("TBAcctRelation where AcctID=%d", {account.ID})), "2");

  TCurrentAcct loaded;
  ASSERT_TRUE(loaded.Load(account.ID));
  EXPECT_TRUE(loaded.Loaded);
  EXPECT_EQ(loaded.Name, "活期\"甲\"");
  EXPECT_EQ(loaded.CurrType, 1);
  EXPECT_EQ(loaded.Owner, 3);
  EXPECT_TRUE(loaded.HideFlag);
  EXPECT_EQ(loaded.WriteOff, 1);
  EXPECT_EQ(loaded.Groups, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(loaded.Detail().AcctNo(), "6222\"0001");
  EXPECT_EQ(loaded.Detail().Tele(), "010-12345678");
  EXPECT_EQ(loaded.Detail().Password(), "pw");
  EXPECT_EQ(loaded.Detail().Note(), "备注");
  EXPECT_EQ(loaded.Detail().Contact(), "王经理");
  EXPECT_TRUE(loaded.Detail().IsOnline());
  EXPECT_EQ(loaded.Detail().InstitutionID, 7);
  EXPECT_EQ(loaded.Detail().BankID, 4);
  // The rate is written with two decimals.
  EXPECT_DOUBLE_EQ(loaded.Detail().Rate, 1.13);
  EXPECT_DOUBLE_EQ(loaded.State().LastDownloadDate, Date(2006, 5, 1) + 0.5);
  EXPECT_EQ(loaded.State().OnlineBalance, Currency::Parse("1234.5678").value());

  // A later save replaces the group rows.
  loaded.Groups = {"2"};
  ASSERT_TRUE(loaded.Save());
  EXPECT_EQ(Value(Format("select GroupID from TBAcctRelation where AcctID=%d", {loaded.ID})), "2");
  EXPECT_EQ(Count(Format("TBAcctRelation where AcctID=%d", {loaded.ID})), "1");
}

TEST_F(Accounts, LoadingAnotherAccountLeavesNothingOfTheFirst) {
  TCreditCardAcct a;
  a.Name = "甲卡";
  a.Description = "甲的说明";
  a.CurrType = 1;
  a.Owner = 2;
  a.HideFlag = true;
  a.cacct = 99;
  a.Limited = Currency::Parse("3000").value();
  a.Groups = {"1"};
  a.Detail().SetAcctNo("111");
  a.Detail().InstitutionID = 5;
  a.State().OnlineBalance = Currency::Parse("10").value();
  a.State().LastDownloadDate = Date(2006, 1, 1);
  ASSERT_TRUE(a.Save());
  // B has no detail, state, group or limit row of its own.
  Exec(
      "insert into TBStdAcct(Name,AcctType,cacct,CurrType,Owner,HideFlag,Finished,WriteOff) "
      "values(\"乙卡\",3,0,0,0,0,0,0)");
  const int b = std::stoi(Value("select ID from TBStdAcct where Name=\"乙卡\""));

  TCreditCardAcct card;
  ASSERT_TRUE(card.Load(a.ID));
  ASSERT_EQ(card.Limited, Currency::Parse("3000").value());
  // Loading B must overwrite every field of A with B's value, or with the default where B has no
  // row.
  ASSERT_TRUE(card.Load(b));
  EXPECT_EQ(card.ID, b);
  EXPECT_EQ(card.Name, "乙卡");
  EXPECT_EQ(card.Description, "");
  EXPECT_EQ(card.CurrType, 0);
  EXPECT_EQ(card.Owner, 0);
  EXPECT_FALSE(card.HideFlag);
  EXPECT_EQ(card.cacct, 0);
  EXPECT_EQ(card.Limited, Currency());
  EXPECT_TRUE(card.Groups.empty());
  EXPECT_EQ(card.Detail().AcctNo(), "");
  EXPECT_EQ(card.Detail().InstitutionID, 0);
  EXPECT_EQ(card.State().OnlineBalance, Currency());
  EXPECT_EQ(card.State().LastDownloadDate, 0.0);

  // A key without a row: false, not loaded, nothing of B left.
  EXPECT_FALSE(card.Load(b + 100));
  EXPECT_FALSE(card.Loaded);
  EXPECT_EQ(card.ID, 0);
  // After the failed load the name returns to the card class's default rather than staying empty.
  EXPECT_EQ(card.Name, "我的信用卡");
}

TEST_F(Accounts, ALoadThatFailsHalfWayKeepsNothing) {
  TCreditCardAcct a;
  a.Name = "甲卡";
  a.Limited = Currency::Parse("3000").value();
  ASSERT_TRUE(a.Save());
  TCreditCardAcct card;
  ASSERT_TRUE(card.Load(a.ID));
  // With the kind table gone, the second load fails; whatever it read must be dropped and the
  // object left at its class defaults, the limit included.
  Exec("drop table TBCreditCardAcct");
  EXPECT_FALSE(card.Load(a.ID));
  EXPECT_FALSE(card.Loaded);
  EXPECT_EQ(card.ID, 0);
  EXPECT_EQ(card.Name, "我的信用卡");
  EXPECT_EQ(card.Limited, Currency());
}

TEST_F(Accounts, ClearAfterLoadKeepsNoGroupDetailOrStateValue) {
  TSecurityAcct account;
  account.Name = "证券甲";
  account.code1 = "A1";
  account.code2 = "B2";
  account.SetSecuAcctType(3);
  account.Groups = {"2"};
  account.Detail().SetClientNo("C-9");
  account.Detail().Rate = 3;
  account.State().OnlineBalance = Currency::Parse("7").value();
  ASSERT_TRUE(account.Save());
  TSecurityAcct loaded;
  ASSERT_TRUE(loaded.Load(account.ID));
  ASSERT_EQ(loaded.code1, "A1");
  // Clear restores the securities defaults, yet CurrType reads 0 although SetSecuAcctType(1) would
  // have set it to 1.
  loaded.Clear();
  EXPECT_EQ(loaded.ID, 0);
  EXPECT_EQ(loaded.Name, "我的股票");
  EXPECT_EQ(loaded.AcctType, 8);
  EXPECT_EQ(loaded.CurrType, 0);
  EXPECT_EQ(loaded.SecuAcctType, 1);
  EXPECT_EQ(loaded.code1, "");
  EXPECT_EQ(loaded.code2, "");
  EXPECT_TRUE(loaded.Groups.empty());
  EXPECT_EQ(loaded.Detail().ClientNo(), "");
  EXPECT_EQ(loaded.Detail().Rate, 0.0);
  EXPECT_EQ(loaded.State().OnlineBalance, Currency());
}

TEST_F(Accounts, SecurityAccountCodesAreTrimmedAndCut) {
  TSecurityAcct account;
  // code1 is trimmed and keeps all 10 characters. code2 is cut at 20 bytes: 19 zeros plus a
  // two-byte character would make 21, so that whole character goes.
  account.code1 = "  A123456789 ";
  account.code2 = std::string(19, '0') + "号码";
  ASSERT_TRUE(account.Save());
  EXPECT_EQ(account.code1, "A123456789");
  EXPECT_EQ(account.code2, std::string(19, '0'));
  EXPECT_EQ(Value(Format("select code2 from TBSecurityAcct where AcctID=%d", {account.ID})),
            std::string(19, '0'));
}

// A kind to pass to SetSecuAcctType and the currency the account must then have.
struct MarketCase {
  int kind;
  int currency;
};

// These cases use no ledger book; only the object's fields are checked.
class SecurityMarkets : public ::testing::TestWithParam<MarketCase> {};

TEST_P(SecurityMarkets, FixTheAccountCurrency) {
  TSecurityAcct account;
  // CurrType starts at 9 so a kind that leaves the currency alone shows 9, as kind 6 does. Kinds 1
  // to 5 force it, with 4 giving 3 and 5 giving 2.
  account.CurrType = 9;
  account.SetSecuAcctType(GetParam().kind);
  EXPECT_EQ(account.SecuAcctType, GetParam().kind);
  EXPECT_EQ(account.CurrType, GetParam().currency);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SecurityMarkets,
                         ::testing::Values(MarketCase{1, 1}, MarketCase{2, 2}, MarketCase{3, 3},
                                           MarketCase{4, 3}, MarketCase{5, 2}, MarketCase{6, 9}));

TEST_F(Accounts, FinishedAndTypeAreReadAndWrittenAtOnce) {
  TCurrentAcct account;
  EXPECT_FALSE(account.IsFinished());
  account.SetFinished(true);  // not saved: nothing to write
  EXPECT_TRUE(account.IsFinished());
  account.Clear();
  ASSERT_TRUE(account.Save());
  // Once the account is saved, SetFinished writes the column at once, with no further Save.
  account.SetFinished(true);
  EXPECT_EQ(Value(Format("select Finished from TBStdAcct where ID=%d", {account.ID})), "True");
  TCurrentAcct other;
  ASSERT_TRUE(other.Load(account.ID));
  EXPECT_FALSE(other.Finished);  // a load does not read it
  // IsFinished reads the stored column, so it sees the change that the loaded field missed.
  EXPECT_TRUE(other.IsFinished());
  Exec(Format("update TBStdAcct set AcctType=12 where ID=%d", {account.ID}));
  // ReadAcctType likewise reads the row and copies the value into AcctType.
  EXPECT_EQ(other.ReadAcctType(), 12);
  EXPECT_EQ(other.AcctType, 12);
}

TEST_F(Accounts, LoadAccountGivesTheClassOfTheStoredType) {
  TCreditCardAcct card;
  card.Limited = Currency::Parse("20000").value();
  ASSERT_TRUE(card.Save());
  // LoadAccount chooses the class from the stored AcctType and loads it, so the result casts down
  // to the credit card class with its limit filled in.
  std::unique_ptr<TStdAcct> loaded = TStdAcct::LoadAccount(card.ID);
  ASSERT_NE(loaded, nullptr);
  auto* as_card = dynamic_cast<TCreditCardAcct*>(loaded.get());
  ASSERT_NE(as_card, nullptr);
  EXPECT_TRUE(as_card->Loaded);
  EXPECT_EQ(as_card->Limited, Currency::Parse("20000").value());

  // A missing key and a stored type of 16 both give nullptr.
  EXPECT_EQ(TStdAcct::LoadAccount(card.ID + 50), nullptr);
  Exec(
      "insert into TBStdAcct(Name,AcctType,cacct,CurrType,Owner,HideFlag,Finished,WriteOff) "
      "values(\"未知\",16,0,0,0,0,0,0)");
  EXPECT_EQ(TStdAcct::LoadAccount(std::stoi(Value("select ID from TBStdAcct where AcctType=16"))),
            nullptr);
}

// An account with everything that hangs on it: two transactions (one a
// transfer from another account), their lines, a planned and an archived
// transaction, schedules, a group, trading fees and a reminder.
class AccountDelete : public test::LedgerBook {
 protected:
  // The other account is saved first so a transfer, a transaction and a schedule can name it and
  // be checked as survivors.
  void SetUp() override {
    TCashAcct other;
    other.Name = "别的账户";
    ASSERT_TRUE(other.Save());
    other_ = other.ID;
    cash_.Name = "要删的现金";
    cash_.Groups = {"1"};
    ASSERT_TRUE(cash_.Save());
    const int id = cash_.ID;
    // txn inserts a transaction with two account columns; line inserts a statement line of amount
    // 10 on trans object 1.
    auto txn = [&](const std::string& table, int tid, int acct1, int acct2) {
      Exec(
          Format("insert into %s(ID,TransType,TDate,AcctNo1,AcctNo2) values(%d,1,#2006-01-01#,"
                 "%d,%d)",
                 {table, tid, acct1, acct2}));
    };
    auto line = [&](const std::string& table, int tid, int acct) {
      Exec(
          Format("insert into %s(TransID,AcctID,TransObjectID,Amount,TransDate) "
                 "values(%d,%d,1,10,#2006-01-01#)",
                 {table, tid, acct}));
    };
    txn("TBTransaction", 1, id, 0);
    line("TBStatement", 1, id);
    // A line of this transaction under another account key must still go with the transaction.
    line("TBStatement", 1, -1);
    // A transfer from the other account into this one: the whole transaction, including the other
    // account's line, must go.
    txn("TBTransaction", 2, other_, id);
    line("TBStatement", 2, other_);
    line("TBStatement", 2, id);
    txn("TBTransaction", 3, other_, 0);  // stays
    line("TBStatement", 3, other_);
    txn("TBPlanTransaction", 1, id, 0);
    line("TBPlanStatement", 1, id);
    txn("TBOldTransaction", 1, id, 0);
    line("TBOldStatement", 1, id);
    Exec(Format("insert into TBSchedule(AcctID,Describe) values(%d,\"每月\")", {id}));
    // A schedule under account 0 that is tied to plan transaction 1, which belongs to this
    // account, so it goes with that plan.
    Exec("insert into TBSchedule(AcctID,Describe,PlanTransId) values(0,\"计划\",1)");
    Exec(Format("insert into TBSchedule(AcctID,Describe) values(%d,\"别的\")", {other_}));
    Exec(Format("insert into TBAcctTransFee(AcctID,Type) values(%d,1)", {id}));
    Exec(Format("insert into TBRemindSetting(ObjectID,RemindType) values(%d,1)", {id}));
  }

  TCashAcct cash_;
  int other_ = 0;
};

TEST_F(AccountDelete, RemovesTransactionsSchedulesGroupsAndSatelliteRows) {
  TAcctObjBalance cache;
  // The global balance cache pointer is swapped for a local cache rebuilt from the book, so
  // Delete's effect on it can be seen; the old pointer is restored after the delete.
  TAcctObjBalance* previous = AcctObjBalance();
  AcctObjBalance() = &cache;
  ASSERT_TRUE(cache.Rebuild(&book_.Connect()));
  ASSERT_NE(cache.Find(cash_.ID, 1), nullptr);
  TCashAcct account;
  ASSERT_TRUE(account.Load(cash_.ID));
  const int counter = ChangeCounter();
  ASSERT_TRUE(account.Delete());
  AcctObjBalance() = previous;
  // The balance cache no longer knows the account.
  EXPECT_EQ(cache.Find(cash_.ID, 1), nullptr);
  EXPECT_NE(cache.Find(other_, 1), nullptr);
  EXPECT_EQ(ChangeCounter(), counter + 1);
  EXPECT_EQ(account.Name, "要删的现金");  // the fields stay
  const int id = cash_.ID;
  EXPECT_EQ(Count(Format("TBStdAcct where ID=%d", {id})), "0");
  // Only transaction 3, which never touches the deleted account, remains along with its single
  // line.
  EXPECT_EQ(Value("select ID from TBTransaction"), "3");
  EXPECT_EQ(Count("TBTransaction"), "1");
  EXPECT_EQ(Count("TBStatement"), "1");
  EXPECT_EQ(Count(Format("TBAcctDetail where AcctID=%d", {id})), "0");
  EXPECT_EQ(Count(Format("TBAcctState where AcctID=%d", {id})), "0");
  EXPECT_EQ(Count("TBAcctRelation"), "0");
  // Only the other account's schedule survives; the plan-linked one went with the plan
  // transaction.
  EXPECT_EQ(Count("TBSchedule"), "1");
  EXPECT_EQ(Value("select Describe from TBSchedule"), "别的");
  EXPECT_EQ(Count("TBPlanTransaction"), "0");
  EXPECT_EQ(Count("TBPlanStatement"), "0");
  EXPECT_EQ(Count("TBOldTransaction"), "0");
  EXPECT_EQ(Count("TBOldStatement"), "0");
  EXPECT_EQ(Count("TBAcctTransFee"), "0");
  EXPECT_EQ(Count("TBRemindSetting"), "0");
  EXPECT_EQ(Count(Format("TBAcctDetail where AcctID=%d", {other_})), "1");

  // Again: the statements find nothing and the delete still succeeds.
  EXPECT_TRUE(account.Delete());
}

TEST_F(AccountDelete, NeedsALoadedAccount) {
  TCashAcct fresh;
  fresh.ID = cash_.ID;
  // Delete requires Loaded; setting the ID alone is refused and leaves the row.
  EXPECT_FALSE(fresh.Delete());
  EXPECT_EQ(Count(Format("TBStdAcct where ID=%d", {cash_.ID})), "1");
}

TEST_F(AccountDelete, AFailingStatementOnTheAccountsTablesUndoesTheWholeDelete) {
  TSecurityAcct securities;
  securities.Name = "证券";
  ASSERT_TRUE(securities.Save());
  Exec(
      Format("insert into TBTransaction(ID,TransType,TDate,AcctNo1,AcctNo2) "
             "values(9,1,#2006-01-01#,%d,0)",
             {securities.ID}));
  // With the kind table gone the delete fails. The account row and transaction 9 must still exist
  // and the counter must be unchanged, so the delete statements act as one unit.
  Exec("drop table TBSecurityAcct");
  const int counter = ChangeCounter();
  EXPECT_FALSE(securities.Delete());
  EXPECT_EQ(Count(Format("TBStdAcct where ID=%d", {securities.ID})), "1");
  EXPECT_EQ(Count("TBTransaction where ID=9"), "1");
  EXPECT_EQ(ChangeCounter(), counter);
}

TEST_F(AccountDelete, TheAuxiliaryModulesTablesAreBestEffort) {
  // A missing reminder table does not stop the delete, and the other cleanup still happens.
  Exec("drop table TBRemindSetting");
  TCashAcct account;
  ASSERT_TRUE(account.Load(cash_.ID));
  EXPECT_TRUE(account.Delete());
  EXPECT_EQ(Count(Format("TBStdAcct where ID=%d", {cash_.ID})), "0");
  EXPECT_EQ(Count("TBSchedule"), "1");
}

TEST_F(Accounts, AFailingKindTableUndoesTheWholeSave) {
  // The failing kind-table write comes with the account, detail, state and group rows, none of
  // which may remain. The counter stays at a fresh book's 1.
  Exec("drop table TBCreditCardAcct");
  TCreditCardAcct card;
  card.Name = "无表的卡";
  card.Groups = {"1"};
  EXPECT_FALSE(card.Save());
  EXPECT_EQ(card.ID, 0);
  EXPECT_EQ(Count("TBStdAcct"), "0");
  EXPECT_EQ(Count("TBAcctDetail"), "0");
  EXPECT_EQ(Count("TBAcctState"), "0");
  EXPECT_EQ(Count("TBAcctRelation"), "0");
  EXPECT_EQ(ChangeCounter(), 1);
}

}  // namespace
}  // namespace quillo
