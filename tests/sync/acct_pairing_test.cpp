// The account pairing model: which accounts the dialog lists, in which order
// and with which ticks, and the pairing rows it stores.
#include "sync/acct_pairing.h"

#include <gtest/gtest.h>

#include "handheld/staging_book.h"
#include "platform/format.h"

namespace quillo {
namespace {

using test::StagingBook;

// A book with the two desktop tables the list reads, and the sync's tables.
class AcctPairingTest : public ::testing::Test {
 protected:
  AcctPairingTest() {
    book_.Exec(
        "Create Table TBStdAcct (ID integer Constraint IDPK Primary Key, Name text(100), "
        "AcctType integer, CurrType integer)");
    book_.Exec("Create Table TBSecurityAcct (AcctID integer, SecuAcctType integer)");
  }

  void Desktop(int id, const char* name, int type, int currency) {
    book_.Exec(Format("insert into TBStdAcct(ID,Name,AcctType,CurrType) values(%d,\"%s\",%d,%d)",
                      {id, name, type, currency}));
  }
  void SecuritiesKind(int id, int kind) {
    book_.Exec(Format("insert into TBSecurityAcct(AcctID,SecuAcctType) values(%d,%d)", {id, kind}));
  }
  void Handheld(int id, const char* name, int type) {
    book_.Exec(
        Format("insert into SynAccount(ID,Name,Type) values(%d,\"%s\",%d)", {id, name, type}));
  }
  void Pair(int pda, int desktop, int type) {
    book_.Exec(Format("insert into SynAcct(PDAID,DesktopID,AcctType) values(%d,%d,%d)",
                      {pda, desktop, type}));
  }
  std::vector<std::vector<std::string>> Pairs() {
    std::vector<std::vector<std::string>> rows;
    TLfQuery q;
    EXPECT_TRUE(q.OpenSQL("select PDAID,DesktopID,AcctType from SynAcct"));
    for (; !q.Eof(); q.Next()) {
      rows.push_back({q.Fields(0)->AsString(), q.Fields(1)->AsString(), q.Fields(2)->AsString()});
    }
    return rows;
  }

  StagingBook book_;
};

TEST_F(AcctPairingTest, DesktopAccountsComeFirstThenHandheldOnlyAccounts) {
  Desktop(1, "现金", 1, 1);
  Desktop(2, "美元活期", 2, 2);  // another currency: never offered
  Desktop(3, "股票", 8, 1);      // securities kind 1: type 4
  SecuritiesKind(3, 1);
  Desktop(4, "基金", 8, 5);  // kind 4: not offered, the list goes on
  SecuritiesKind(4, 4);
  Desktop(5, "信用卡", 3, 1);
  Desktop(6, "港股", 8, 3);  // currency 3: type 5
  SecuritiesKind(6, 2);
  Desktop(7, "美股", 8, 2);  // another currency: type 6
  SecuritiesKind(7, 3);
  Desktop(8, "定期", 5, 1);  // a kind the handheld does not hold
  Handheld(1, "现金", 1);
  Handheld(2, "饭卡", 1);
  Handheld(3, "信用卡", 3);
  Handheld(4, "CARD", 2);
  Handheld(5, "旧账户", 7);  // no known type
  Desktop(9, "card", 2, 1);
  Pair(1, 1, 1);
  Pair(2, 0, 1);

  const TSyncAcctList list = FillAcctList();
  EXPECT_EQ(list, (TSyncAcctList{
                      {{"现金", 1, 1, 1}, true},
                      {{"股票", 0, 3, 4}, false},
                      {{"信用卡", 3, 5, 3}, false},
                      {{"港股", 0, 6, 5}, false},
                      {{"美股", 0, 7, 6}, false},
                      {{"card", 4, 9, 2}, false},
                      {{"饭卡", 2, 0, 1}, true},
                  }));
  EXPECT_EQ(AcctChoices(list).front(), (AcctChoice{"现金", true}));
}

TEST_F(AcctPairingTest, SavingRewritesTheAccountPairsFromTheTicks) {
  Desktop(1, "现金", 1, 1);
  Desktop(2, "工资卡", 2, 1);
  Handheld(7, "现金", 1);
  Handheld(8, "饭卡", 1);
  Pair(7, 1, 1);
  Pair(8, 0, 1);
  Pair(99, 99, 0);  // a pairing row of another kind stays

  TSyncAcctList list = FillAcctList();
  ASSERT_EQ(AcctChoices(list),
            (std::vector<AcctChoice>{{"现金", true}, {"工资卡", false}, {"饭卡", true}}));
  ApplyAcctChoices({{"现金", false}, {"工资卡", true}, {"饭卡", true}}, list);
  SavePairing(list);
  EXPECT_EQ(Pairs(), (std::vector<std::vector<std::string>>{
                         {"99", "99", "0"}, {"0", "2", "2"}, {"8", "0", "1"}}));

  // Unticked in one run, it is listed with the handheld account of its name
  // and type again, so ticking it later pairs the two rather than making a
  // second handheld account.
  list = FillAcctList();
  EXPECT_EQ(list.front(), (TSyncAcctLine{{"现金", 7, 1, 1}, false}));
}

// One line and one pairing row per desktop account: a pair whose names
// differ, named by two pairing rows, is one line; a handheld account of the
// same name but another type is not offered, and not paired either.
TEST_F(AcctPairingTest, APairIsOneLineWhateverItsNames) {
  Desktop(1, "工资卡", 2, 1);
  Desktop(2, "现金", 1, 1);
  Handheld(5, "工资", 2);
  Handheld(6, "现金", 3);
  Pair(5, 1, 2);
  Pair(5, 1, 2);

  TSyncAcctList list = FillAcctList();
  EXPECT_EQ(list, (TSyncAcctList{{{"工资卡", 5, 1, 2}, true}, {{"现金", 0, 2, 1}, false}}));
  SavePairing(list);
  EXPECT_EQ(Pairs(), (std::vector<std::vector<std::string>>{{"5", "1", "2"}}));
}

TEST_F(AcctPairingTest, NoAccountsOnEitherSide) {
  Pair(3, 4, 1);
  const TSyncAcctList list = FillAcctList();
  EXPECT_TRUE(list.empty());
  SavePairing(list);
  EXPECT_TRUE(Pairs().empty());
}

}  // namespace
}  // namespace quillo
