/*
 * Tests TBusiSetting reading and writing the TBSystem rows these tests use: ID 0 for the version
 * names, 1 for the base currency, 3 for the default budget and 6 for the gold object. Missing or
 * unusable values fall back, and missing rows or objects are created. The last test checks the
 * ledger companions: opening a book makes the settings and the balance cache, closing the book
 * frees the cache, and destroying the book frees the settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "book/book.h"
#include "book/book_files.h"
#include "book/book_hooks.h"
#include "ledger/acct_obj_balance.h"
#include "ledger/busi_setting.h"
#include "ledger/ledger_book_companions.h"
#include "platform/scripted_ui_host.h"
#include "support/book_fixture.h"

namespace quillo {
namespace {

using test::PlainBookConnection;
using test::TempDir;

class BusiSettings : public ::testing::Test {
 protected:
  BusiSettings() : path_((CreateBookFile(dir_.File("b.lf4")), dir_.File("b.lf4"))), book_(path_) {}
  TempDir dir_;
  std::string path_;
  PlainBookConnection book_;
};

TEST_F(BusiSettings, VersionNameKeepsAnOldName) {
  // NameValue holds the version name and SysValue the structure version.
  book_.Exec("update TBSystem set NameValue=\"4.03\", SysValue=\"5.0\" where ID=0");
  TBusiSetting settings;
  EXPECT_EQ(settings.StructureVersion(), "5.0");
  EXPECT_EQ(settings.VersionName(), "4.03");
  // SetVersion writes SysValue and keeps a non-empty NameValue as it is.
  settings.SetVersion("4.1");
  EXPECT_EQ(book_.Rows("select NameValue, SysValue from TBSystem where ID=0"),
            (std::vector<std::vector<std::string>>{{"4.03", "4.1"}}));
  // With NameValue empty, VersionName falls back to the structure version, and SetVersion first
  // stores that old version as the name, giving {"5.0","5.1"}.
  book_.Exec("update TBSystem set NameValue=\"\", SysValue=\"5.0\" where ID=0");
  EXPECT_EQ(settings.VersionName(), "5.0");
  settings.SetVersion("5.1");
  EXPECT_EQ(book_.Rows("select NameValue, SysValue from TBSystem where ID=0"),
            (std::vector<std::vector<std::string>>{{"5.0", "5.1"}}));
}

TEST_F(BusiSettings, BaseCurrencyFallsBackToTheFirstCurrency) {
  TBusiSetting settings;
  // A numeric value is used, padding around a number is accepted, and a non-number or an empty
  // value falls back to currency 1.
  for (const auto& [name_value, expected, name] :
       std::vector<std::tuple<std::string, int, std::string>>{
           {"2", 2, "美元"}, {"abc", 1, "人民币"}, {"", 1, "人民币"}, {" 3 ", 3, "港币"}}) {
    book_.Exec("update TBSystem set NameValue=\"" + name_value + "\" where ID=1");
    settings.LoadBaseCurrency();
    EXPECT_EQ(settings.BaseCurrency(), expected) << name_value;
    EXPECT_EQ(settings.BaseCurrencyName(), name) << name_value;
  }
  // With the row gone, the base currency also falls back to 1.
  book_.Exec("delete * from TBSystem where ID=1");
  settings.LoadBaseCurrency();
  EXPECT_EQ(settings.BaseCurrency(), 1);
}

TEST_F(BusiSettings, DefaultBudgetRowIsUpdatedOrInserted) {
  TBusiSetting settings;
  EXPECT_EQ(settings.DefaultBudgetID(), 0);  // the row is there, empty
  settings.SetDefaultBudgetID(7);
  EXPECT_EQ(settings.DefaultBudgetID(), 7);
  EXPECT_EQ(book_.Value("select count(*) from TBSystem where ID=3"), "1");
  book_.Exec("delete * from TBSystem where ID=3");
  // With row 3 missing, the setter inserts it with NameValue " " and SysValue "9".
  settings.SetDefaultBudgetID(9);
  EXPECT_EQ(book_.Rows("select NameValue, SysValue from TBSystem where ID=3"),
            (std::vector<std::vector<std::string>>{{" ", "9"}}));
}

TEST_F(BusiSettings, GoldObjectIsMadeOnceWhenMissing) {
  TBusiSetting settings;
  EXPECT_EQ(settings.GoldObjectID(), 4);  // preset in a new book
  book_.Exec("delete * from TBSystem where ID=6");
  // With row 6 gone, the first call makes a new gold object and records its ID. The second call
  // returns the same ID, and two objects of type 6 exist.
  const int gold = settings.GoldObjectID();
  EXPECT_GT(gold, 4);
  EXPECT_EQ(settings.GoldObjectID(), gold);
  EXPECT_EQ(book_.Value("select count(*) from TBStdTransObject where ObjectTypeID=6"), "2");
  EXPECT_EQ(book_.Value("select SysValue from TBSystem where ID=6"), std::to_string(gold));
}

TEST(BusiSettingsOld, GoldObjectOnABookWithoutGold) {
  TempDir dir;
  // A book created with this structure version has no gold object, so GoldObjectID must create
  // one.
  CreateBookFile(dir.File("old.lf4"), "4.7");
  PlainBookConnection book(dir.File("old.lf4"));
  TBusiSetting settings;
  const int gold = settings.GoldObjectID();
  EXPECT_GT(gold, 0);
  EXPECT_EQ(book.Value("select ObjName from TBStdTransObject where ObjectTypeID=6"), "标准黄金");
  EXPECT_EQ(settings.GoldObjectID(), gold);
}

TEST(LedgerCompanions, OpenMakesSettingsAndCacheCloseFreesTheCache) {
  ScriptedUiHost ui;
  SetCurrentUiHost(&ui);
  test::BookInstallation install;
  // Hooks the settings and the balance cache into book open and close.
  InstallLedgerBookCompanions();
  {
    PlainBookConnection book(install.Paths().default_book);
    book.Exec("update TBSystem set NameValue=\"2\" where ID=1");
    book.Exec(
        "insert into TBStatement(TransID,AcctID,TransObjectID,Amount,TransDate) "
        "values(1,2,1,50,#2006-01-02#)");
  }
  {
    TDBConnect connect;
    TBook book(&connect);
    // OpenBook returns 0 on success.
    ASSERT_EQ(book.OpenBook(install.Paths().default_book), 0);
    ASSERT_NE(BusiSetting(), nullptr);
    EXPECT_EQ(BusiSetting()->BaseCurrency(), 2);
    EXPECT_EQ(ReminderStamp(), -1);
    ASSERT_NE(AcctObjBalance(), nullptr);
    ASSERT_NE(AcctObjBalance()->Find(2, 1), nullptr);
    // CloseBook frees the balance cache, but the settings live until the TBook is destroyed at the
    // end of the block.
    book.CloseBook();
    EXPECT_EQ(AcctObjBalance(), nullptr);
    EXPECT_NE(BusiSetting(), nullptr);
  }
  EXPECT_EQ(BusiSetting(), nullptr);
  // Clears the global hooks and UI host so later tests start without them.
  BookCompanions() = nullptr;
  SetCurrentUiHost(nullptr);
}

}  // namespace
}  // namespace quillo
