/*
 * Checks the book upgrade chain end to end: a book built at each older known version is opened
 * through TBook, which upgrades it, and is then compared table by table and value by value with
 * the installation's fresh default book. Separate tests cover compaction on open, a book recorded
 * between versions, current and newer books, the category frequency rule, the space repair and the
 * refusal on a closed book. The fixture installs a scripted UI host for its whole lifetime, so any
 * message box raised while opening is recorded instead of shown, and a failed open reports the
 * last box text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book.h"
#include "book/book_upgrade.h"
#include "book/book_version.h"
#include "book/change_counter.h"
#include "book/lf_query.h"
#include "platform/scripted_ui_host.h"
#include "support/book_fixture.h"

namespace quillo {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using test::BookInstallation;
using test::ColumnsOf;
using test::PlainBookConnection;
using test::TablesOf;

// A long description used to check that the upgrade carries descriptions into the statement rows
// whole.
constexpr const char* kLongDescription =
    "为家里购买了一台新冰箱和一台滚筒洗衣机，商场周年促销打八折，另外赠送一年延长保修服务并免费送货"
    "上门安装";

class UpgradeTest : public ::testing::Test {
 protected:
  // The host is set here and cleared in the destructor, so boxes raised by OpenBook are captured
  // and no pointer to the destroyed host stays installed.
  UpgradeTest() { SetCurrentUiHost(&ui_); }
  ~UpgradeTest() override { SetCurrentUiHost(nullptr); }

  // Opens `path` through the book lifecycle and closes it again.
  void OpenAndClose(const std::string& path, const std::string& expected_version = "5.0") {
    TDBConnect connect;
    TBook book(&connect);
    // OpenBook returns 0 on success; on failure the last recorded box text is printed.
    ASSERT_EQ(book.OpenBook(path), 0) << (ui_.Boxes().empty() ? "" : ui_.Boxes().back().text);
    EXPECT_EQ(book.Version(), expected_version);
    book.CloseBook();
  }

  ScriptedUiHost ui_;
  BookInstallation install_;
};

class UpgradeFromVersion : public UpgradeTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(UpgradeFromVersion, EndsAsACurrentBookWithEveryRepairDone) {
  const std::string version = GetParam();
  // The numeric form lets the version-dependent checks below compare against thresholds such as
  // 40500, which the comment below calls 4.05.
  const int v = BookVersionNumber(version);
  const std::string path = install_.NewBook("old.lf4", version);
  OpenAndClose(path);
  // A successful upgrade raises no message box.
  EXPECT_TRUE(ui_.Boxes().empty());

  PlainBookConnection blank(install_.Paths().default_book);
  PlainBookConnection book(path);

  // The structure is that of a new book: the same tables with the same
  // columns.
  const auto tables = TablesOf(blank.Connect());
  // The table lists must be equal before each table's columns are compared.
  ASSERT_EQ(TablesOf(book.Connect()), tables);
  for (const std::string& table : tables) {
    EXPECT_EQ(ColumnsOf(book.Connect(), table), ColumnsOf(blank.Connect(), table)) << table;
  }

  // The version is recorded; the old version name stays.
  EXPECT_EQ(book.Rows("select NameValue, SysValue from TBSystem where ID=0"),
            (Rows{{version, "5.0"}}));

  // Codes and preset categories as in a new book.
  EXPECT_EQ(book.Rows("select ID, CName, CType, HideFlag, Freq, Description from TBCategory "
                      "where ID in (6,7) order by ID"),
            blank.Rows("select ID, CName, CType, HideFlag, Freq, Description from TBCategory "
                       "where ID in (6,7) order by ID"));
  EXPECT_EQ(book.Rows("select ID, Name from TBAcctType order by ID"),
            blank.Rows("select ID, Name from TBAcctType order by ID"));
  EXPECT_EQ(book.Rows("select ID, Name from TBTransType order by ID"),
            blank.Rows("select ID, Name from TBTransType order by ID"));
  EXPECT_EQ(book.Rows("select ID, HideFlag from TBCategory where ID<100 order by ID"),
            blank.Rows("select ID, HideFlag from TBCategory where ID<100 order by ID"));
  // Preset categories sit below ID 100; no category at 100 or above may be left hidden.
  EXPECT_EQ(book.Value("select count(*) from TBCategory where ID>=100 and HideFlag<>0"), "0");

  // Flags the later structures brought.
  EXPECT_EQ(
      book.Rows("select ID, HideFlag, WriteOff from TBStdAcct order by ID"),
      (Rows{{"1", "0", "0"}, {"2", "0", "0"}, {"3", "0", "0"}, {"4", "0", "0"}, {"5", "0", "0"}}));
  EXPECT_EQ(book.Value("select RemindFlag from TBDepositAcct where AcctID=3"), "1");
  EXPECT_EQ(book.Rows("select ID, Icon from TBPerson order by ID"),
            (Rows{{"1", "-1"}, {"2", "0"}, {"3", "-1"}}));
  if (v < 40600) {
    // For books older than the threshold, the two fixture transactions end with UpdateTime equal
    // to TDate.
    EXPECT_EQ(book.Value("select count(*) from TBTransaction where UpdateTime=TDate"), "2");
  }

  // Leading and trailing spaces became underscores.
  EXPECT_EQ(book.Value("select Name from TBPerson where ID=3"), "_李四_");
  EXPECT_EQ(book.Value("select Name from TBStdAcct where ID=4"), "__家用 存折_");
  EXPECT_EQ(book.Value("select Name from TBAcctGroup where ID=1"), "_日常_");
  EXPECT_EQ(book.Value("select CName from TBCategory where ID=150"), "_夜宵");
  EXPECT_EQ(book.Value("select SecuName from TBSecurities where TransObjID=10"), "浦发银行_");

  // Descriptions reached the statement lines in full.
  EXPECT_EQ(
      book.Rows("select ID, Description from TBStatement order by ID"),
      (Rows{
          {"1", "三月工资"}, {"2", "三月工资"}, {"3", kLongDescription}, {"4", kLongDescription}}));
  EXPECT_EQ(book.Value("select count(*) from TBPlanStatement where Description=\"每月房租\""), "2");
  EXPECT_EQ(book.Value("select InitValue from TBPracObj where TransObjID=11"), "3000");
  // The string is split after "\x04" so the following digits aren't read as more hex digits of
  // that escape.
  EXPECT_EQ(book.Value("select ObjName from TBStdTransObject where TransObjID=12"),
            std::string("华夏成长\x04") + "000001");

  // Each account keeps its first group.
  EXPECT_EQ(book.Rows("select AcctID, GroupID from TBAcctRelation order by AcctID"),
            (Rows{{"1", "1"}, {"2", "1"}, {"4", "1"}, {"5", "2"}}));

  // Books before 4.05 still had the old frequencies: they now count down by
  // ten in list order.
  const int listed =
      std::stoi(book.Value("select count(*) from TBCategory where CName<>\"\" and CType in (1,2)"));
  // listed counts the named categories of types 1 and 2; with 30 listed, IDs 100, 101 and 102 get
  // 300, 290 and 280.
  if (v < 40500) {
    EXPECT_EQ(book.Rows("select ID, Freq from TBCategory where ID in (100,101,102) order by ID"),
              (Rows{{"100", std::to_string(listed * 10)},
                    {"101", std::to_string(listed * 10 - 10)},
                    {"102", std::to_string(listed * 10 - 20)}}));
  } else {
    EXPECT_EQ(book.Value("select Freq from TBCategory where ID=100"),
              blank.Value("select Freq from TBCategory where ID=100"));
  }

  // The widened columns take the longer texts.
  book.Exec("update TBTransaction set FIID=\"" + std::string(50, 'F') + "\" where ID=1");
  book.Exec("update TBStdAcct set Name=\"" + std::string(100, 'N') + "\" where ID=1");
  book.Exec("update TBPerson set [Connect]=\"" + std::string(100, 'C') + "\" where ID=1");
  book.Exec("update TBAcctDetail set AcctNo=\"" + std::string(50, '7') + "\" where AcctID=1");
  // The prices of the book's security and fund are the latest public ones.
  EXPECT_EQ(book.Rows("select ObjectID, MessureQuant from TBStdPrice order by ObjectID"),
            (Rows{{"10", "10.52"}, {"12", "1.0712"}}));
}

// Drops the last known version, so each instantiation starts from an earlier one.
std::vector<std::string> OlderVersions() {
  std::vector<std::string> versions = KnownBookVersions();
  versions.pop_back();
  return versions;
}

// Test names can't contain '.', so a version such as "4.05" is named "v4_05".
INSTANTIATE_TEST_SUITE_P(Versions, UpgradeFromVersion, ::testing::ValuesIn(OlderVersions()),
                         [](const auto& info) {
                           std::string name = "v" + info.param;
                           for (char& c : name) {
                             if (c == '.') c = '_';
                           }
                           return name;
                         });

TEST_F(UpgradeTest, OlderBooksAreCompactedFirstFrom45OnNot) {
  // Compaction reconnects the book, which counts as a change.
  for (const auto& [version, counter] :
       std::vector<std::pair<std::string, int>>{{"4.4", 2}, {"4.5", 1}, {"5.0", 1}}) {
    const std::string path = install_.NewBook("c" + version + ".lf4", version);
    TDBConnect connect;
    TBook book(&connect);
    ASSERT_EQ(book.OpenBook(path), 0);
    EXPECT_EQ(ChangeCounter(), counter) << version;
  }
}

TEST_F(UpgradeTest, ABookBetweenVersionsRunsOnlyTheLaterSteps) {
  // The book is built at 4.1 but recorded as 4.15, so the open runs only later steps: the renamed
  // category 6 survives, and account type 11 from step 3 appears.
  const std::string path = install_.NewBook("b.lf4", "4.1");
  {
    PlainBookConnection book(path);
    book.Exec("update TBSystem set SysValue=\"4.15\" where ID=0");
    book.Exec("update TBCategory set CName=\"自定义\" where ID=6");
  }
  OpenAndClose(path);
  PlainBookConnection book(path);
  EXPECT_EQ(book.Value("select CName from TBCategory where ID=6"), "自定义");    // not step 2
  EXPECT_EQ(book.Value("select Name from TBAcctType where ID=11"), "家居物品");  // step 3
  EXPECT_EQ(book.Value("select SysValue from TBSystem where ID=0"), "5.0");
}

TEST_F(UpgradeTest, CurrentAndNewerBooksOnlyGetTheRelationRepair) {
  // The recorded version stays as it was, 5.0 or the newer 5.2. The relation repair keeps each
  // account's first group (2→1, 12→3) and drops the later rows, while the spaced person name is
  // left as inserted.
  for (const std::string version : {"5.0", "5.2"}) {
    const std::string path = install_.NewBook("r" + version + ".lf4", "5.0");
    {
      PlainBookConnection book(path);
      book.Exec("update TBSystem set SysValue=\"" + version + "\" where ID=0");
      book.Exec("insert into TBPerson(Name,Type) values(\" 王五 \",1)");
      for (const char* pair : {"2,1", "12,3", "2,4", "12,5"}) {
        book.Exec(std::string("insert into TBAcctRelation(AcctID,GroupID) values(") + pair + ")");
      }
    }
    OpenAndClose(path, version);
    PlainBookConnection book(path);
    EXPECT_EQ(book.Rows("select AcctID, GroupID from TBAcctRelation order by AcctID"),
              (Rows{{"2", "1"}, {"12", "3"}}))
        << version;
    EXPECT_EQ(book.Value("select Name from TBPerson where Name like \"%王五%\""), " 王五 ");
    EXPECT_EQ(book.Value("select SysValue from TBSystem where ID=0"), version);
  }
}

// In a 4.04 book with category 102 changed, the frequencies are left as they are: 100 and 101 keep
// 1000 and 998, and 102 keeps 997.
TEST_F(UpgradeTest, FrequenciesStayUnlessTheListStartsWithTheOldValues) {
  const std::string path = install_.NewBook("f.lf4", "4.04");
  {
    PlainBookConnection book(path);
    book.Exec("update TBCategory set Freq=997 where ID=102");
  }
  OpenAndClose(path);
  PlainBookConnection book(path);
  EXPECT_EQ(book.Rows("select ID, Freq from TBCategory where ID in (100,101,102) order by ID"),
            (Rows{{"100", "1000"}, {"101", "998"}, {"102", "997"}}));
}

TEST_F(UpgradeTest, SpaceRepairReplacesOnlyOuterSpaces) {
  TDBConnect connect;
  TBook book(&connect);
  ASSERT_EQ(book.OpenBook(install_.Paths().default_book), 0);
  TBaseQuery query;
  query.SetConnection(&connect);
  for (const char* name : {"  A B ", "C D", " ", "E  "}) {
    ASSERT_TRUE(
        query.ExecSQL(std::string("insert into TBAcctGroup(Name) values(\"") + name + "\")"));
  }
  // Example: "  A B " becomes "__A B_" and a lone " " becomes "_", while "C D" has no outer spaces
  // and is unchanged.
  TBookUpgrade(book).RepairSpaces("TBAcctGroup", "Name");
  ASSERT_TRUE(query.OpenSQL("select Name from TBAcctGroup order by ID"));
  std::vector<std::string> names;
  for (; !query.Eof(); query.Next()) names.push_back(query.FieldByName("Name")->AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"__A B_", "C D", "_", "E__"}));
}

// An upgrade step on a book that was never opened throws std::runtime_error with a fixed message;
// FAIL catches the case where nothing is thrown.
TEST_F(UpgradeTest, StepsRefuseAClosedBook) {
  TDBConnect connect;
  TBook book(&connect);
  try {
    TBookUpgrade(book).UpgradeTo41();
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "你必须首先打开一个账薄！");
  }
}

}  // namespace
}  // namespace quillo
