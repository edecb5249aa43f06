/*
 * Tests opening, preparing, closing, compacting and naming a book through TBook. Each test runs
 * against a fresh installation. A scripted UI host records every message box and answers yes/no
 * questions from a queue the test fills beforehand. The damaged-file tests are run once for each
 * of three kinds of damage. A recording companion checks the order of the book's notifications.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/book_files.h"
#include "book/book_hooks.h"
#include "book/change_counter.h"
#include "book/lf_query.h"
#include "platform/date_time.h"
#include "platform/file_io.h"
#include "platform/format.h"
#include "platform/messages.h"
#include "platform/scripted_ui_host.h"
#include "support/book_fixture.h"

namespace quillo {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using test::BookInstallation;
using test::PlainBookConnection;

// Must match the box text exactly, leading spaces included.
constexpr const char* kCannotOpen =
    "   账簿无法打开，请检查[新建账簿]是否可用；如可用，请联系技术支持修复账簿，不可用，"
    "请安装环境支持再试。";

// The date the book code is expected to write, zero-padded to four, two and two digits.
std::string Today() {
  const CalendarDateTime today = DecodeDateTime(Now()).value();
  return Format("%.4d-%.2d-%.2d", {today.year, today.month, today.day});
}

class BookLifecycle : public ::testing::Test {
 protected:
  // The scripted host is installed before any open, so every box is recorded, and cleared on
  // teardown. book_ is declared after connect_, so connect_ already exists when book_ takes its
  // address.
  BookLifecycle() : book_(&connect_) { SetCurrentUiHost(&ui_); }
  ~BookLifecycle() override { SetCurrentUiHost(nullptr); }

  std::string BookPath() const { return install_.Paths().default_book; }
  // The book's name without its extension, behind "~$", in the Data folder: the rule that
  // FileNames checks.
  std::string TempCopy() const { return install_.Paths().dir + "/Data/~$我的家"; }

  ScriptedUiHost ui_;
  BookInstallation install_;
  TDBConnect connect_;
  TBook book_;
};

TEST_F(BookLifecycle, OpenPreparesTheBook) {
  ASSERT_EQ(book_.OpenBook(BookPath()), 0);
  EXPECT_TRUE(ui_.Boxes().empty());
  EXPECT_TRUE(book_.IsOpen());
  EXPECT_EQ(book_.Version(), "5.0");
  EXPECT_EQ(book_.BookPath(), BookPath());
  // One open counts once here; a compact counts again (see CompactCopiesTheResultAndReconnects).
  EXPECT_EQ(ChangeCounter(), 1);
  EXPECT_EQ(CurrentConnectionValue(), &connect_);
  EXPECT_EQ(install_.Settings().DefaultDB(), BookPath());
  // The three public tables are linked, in linking order.
  EXPECT_EQ(LinkedTables(connect_),
            (std::vector<std::string>{"TbTransFee", "TBSecuPrice", "HbRate"}));
  // A fresh temporary copy beside the book.
  EXPECT_EQ(ReadWholeFile(TempCopy()).has_value(), true);

  // The default budget: one year from today in the base currency.
  TBaseQuery query;
  // The query runs on the book's connection only once it is given explicitly.
  query.SetConnection(&connect_);
  ASSERT_TRUE(query.OpenSQL("select * from TBBudget"));
  ASSERT_EQ(query.RecordCount(), 1);
  EXPECT_EQ(query.FieldByName("Name")->AsString(), "我的预算");
  EXPECT_EQ(query.FieldByName("Description")->AsString(), "收支预算");
  EXPECT_EQ(query.FieldByName("CurrTypeID")->AsInteger(), 1);
  EXPECT_EQ(query.FieldByName("BudgetWay")->AsInteger(), 1);
  EXPECT_EQ(query.FieldByName("BeginDate")->AsString(), Today());
  const std::string id = query.FieldByName("ID")->AsString();
  // TBSystem row 3 holds the ID of the default budget.
  EXPECT_EQ(query.LookupString("select * from TBSystem where ID=3", "SysValue"), id);

  book_.CloseBook();
  EXPECT_FALSE(book_.IsOpen());
  EXPECT_EQ(book_.BookPath(), BookPath());
  // Closing keeps the book's path and leaves the temporary copy in place.
  EXPECT_TRUE(std::filesystem::exists(TempCopy()));

  // A second open makes no second budget.
  ASSERT_EQ(book_.OpenBook(BookPath()), 0);
  // The query is pointed at the connection again after the reopen before it is used.
  query.SetConnection(&connect_);
  EXPECT_EQ(query.LookupString("select count(*) as N from TBBudget", "N"), "1");
}

// When TBSystem row 1 holds 0 for the base currency, no budget is made and row 3 is left at "0".
TEST_F(BookLifecycle, NoBudgetWhenTheBaseCurrencyIsNotPositive) {
  {
    // The block ends the plain connection before TBook opens the same file.
    PlainBookConnection book(BookPath());
    book.Exec("update TBSystem set NameValue=\"0\" where ID=1");
  }
  ASSERT_EQ(book_.OpenBook(BookPath()), 0);
  TBaseQuery query;
  query.SetConnection(&connect_);
  EXPECT_EQ(query.LookupString("select count(*) as N from TBBudget", "N"), "0");
  EXPECT_EQ(query.LookupString("select * from TBSystem where ID=3", "SysValue"), "0");
}

// A table linked into the book from another database is dropped by the open, and the three public
// tables remain in the same order.
TEST_F(BookLifecycle, OnlyThePublicTablesStayLinked) {
  const std::string other = install_.Dir().File("other.mdb");
  CreateEmptyDatabase(other);
  {
    PlainBookConnection db(other);
    db.Exec("create table Extra(ID LONG)");
  }
  {
    PlainBookConnection book(BookPath());
    LinkTable(book.Connect(), other, "Extra");
  }
  ASSERT_EQ(book_.OpenBook(BookPath()), 0);
  EXPECT_EQ(LinkedTables(connect_),
            (std::vector<std::string>{"TbTransFee", "TBSecuPrice", "HbRate"}));
}

// The open fails before any temporary copy is made. It keeps the book's path, unlike a damaged
// book, whose path is cleared.
TEST_F(BookLifecycle, ReadOnlyPublicDatabaseEndsTheOpen) {
  ASSERT_EQ(::chmod(install_.Paths().public_db.c_str(), 0444), 0);
  EXPECT_EQ(book_.OpenBook(BookPath()), -1);
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].text,
            ErrorMessageText("无法打开公共数据库：lflink.mdb 具有只读属性！", "E_01302"));
  EXPECT_EQ(ui_.Boxes()[0].flags, 16);
  EXPECT_FALSE(book_.IsOpen());
  EXPECT_EQ(book_.BookPath(), BookPath());
  EXPECT_FALSE(std::filesystem::exists(TempCopy()));
}

// Without its version row the book counts as unopenable. No copy exists, so no restore question is
// asked.
TEST_F(BookLifecycle, MissingVersionRowWithoutCopyShowsTheMessage) {
  {
    PlainBookConnection book(BookPath());
    book.Exec("delete * from TBSystem where ID=0");
  }
  EXPECT_EQ(book_.OpenBook(BookPath()), -1);
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].text, kCannotOpen);
  EXPECT_EQ(ui_.Boxes()[0].flags, 48);
  EXPECT_EQ(book_.BookPath(), "");
  EXPECT_FALSE(book_.IsOpen());
}

// Damaged book files: truncated, random bytes, a text file.
class DamagedBook : public BookLifecycle, public ::testing::WithParamInterface<int> {
 protected:
  // Parameter 0 keeps the first third of the real file (a 9000-byte book keeps 3000 bytes).
  // Parameter 1 writes 8192 bytes from a fixed formula. Any other value writes one line of text.
  // The bytes are kept in damaged_ so a test can check that the file was not written.
  void Damage() {
    const std::string good = ReadWholeFile(BookPath()).value();
    std::string bad;
    switch (GetParam()) {
      case 0:
        bad = good.substr(0, good.size() / 3);
        break;
      case 1:
        for (std::size_t i = 0; i < 8192; ++i)
          bad.push_back(static_cast<char>((i * 7919 + 13) % 251));
        break;
      default:
        bad = "这不是账簿\n";
    }
    test::WriteFile(BookPath(), bad);
    damaged_ = bad;
  }
  std::string damaged_;
};

TEST_P(DamagedBook, WithoutCopyTheMessageAndTheFileUntouched) {
  Damage();
  EXPECT_EQ(book_.OpenBook(BookPath()), -1);
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].text, kCannotOpen);
  EXPECT_EQ(ReadWholeFile(BookPath()).value(), damaged_);
  EXPECT_EQ(book_.BookPath(), "");
}

// The first open makes the copy. Answering no to the question must leave the damaged book and the
// copy byte for byte as they were.
TEST_P(DamagedBook, DecliningTheRestoreKeepsBothFiles) {
  ASSERT_EQ(book_.OpenBook(BookPath()), 0);
  book_.CloseBook();
  const std::string copy = ReadWholeFile(TempCopy()).value();
  Damage();
  ui_.QueueYesNo(false);
  EXPECT_EQ(book_.OpenBook(BookPath()), -1);
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(
      ui_.Boxes()[0].text,
      "由于掉电或磁盘操作问题，您的账簿已经损坏，系统为您保留了上次使用之前的备份数据。\r\n"
      "您可以立即恢复上次使用之前的数据，但恢复后上次使用时所做的数据输入将丢失，"
      "如果您想找回上次所做的数据修改，此刻请不要选择恢复数据，然后联系技术支持争取修复坏账簿。\r\n"
      "您现在要立即恢复数据吗？");
  EXPECT_EQ(ReadWholeFile(BookPath()).value(), damaged_);
  EXPECT_EQ(ReadWholeFile(TempCopy()).value(), copy);
  EXPECT_EQ(book_.BookPath(), "");
}

TEST_P(DamagedBook, RestoringOpensTheCopy) {
  ASSERT_EQ(book_.OpenBook(BookPath()), 0);
  {
    TBaseQuery query;
    query.SetConnection(&connect_);
    ASSERT_TRUE(query.ExecSQL("insert into TBAcctGroup(Name) values(\"保存前\")"));
  }
  book_.CloseBook();
  // The first open's copy was made before the insert. Only this second open copies a book that
  // holds the group.
  ASSERT_EQ(book_.OpenBook(BookPath()), 0);  // the copy now holds the group
  book_.CloseBook();
  Damage();
  const std::string backup = book_.BackupFileName(TempCopy());
  // A backup planted under the name the restore uses; after the restore it must no longer be
  // there.
  test::WriteFile(backup, "old backup");
  ui_.QueueYesNo(true);
  EXPECT_EQ(book_.OpenBook(BookPath()), 0);
  // The restore question is the only box.
  EXPECT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_TRUE(book_.IsOpen());
  EXPECT_FALSE(std::filesystem::exists(backup));
  TBaseQuery query;
  query.SetConnection(&connect_);
  EXPECT_EQ(query.LookupString("select count(*) as N from TBAcctGroup where Name=\"保存前\"", "N"),
            "1");
  EXPECT_TRUE(std::filesystem::exists(TempCopy()));  // made afresh by the second open
}

// A copy that is damaged too brings a second box, and the copy itself is deleted.
TEST_P(DamagedBook, ARestoredCopyThatFailsTooEndsWithTheMessage) {
  ASSERT_EQ(book_.OpenBook(BookPath()), 0);
  book_.CloseBook();
  Damage();
  test::WriteFile(TempCopy(), damaged_);
  ui_.QueueYesNo(true);
  EXPECT_EQ(book_.OpenBook(BookPath()), -1);
  ASSERT_EQ(ui_.Boxes().size(), 2u);
  EXPECT_EQ(ui_.Boxes()[1].text, kCannotOpen);
  EXPECT_FALSE(std::filesystem::exists(TempCopy()));
  EXPECT_EQ(book_.BookPath(), "");
}

// The values 0, 1 and 2 select the three kinds of damage in Damage.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedBook, ::testing::Values(0, 1, 2));

// With the book file gone but a copy present, answering yes recreates the book.
TEST_F(BookLifecycle, MissingBookWithACopyAsksToRestore) {
  test::WriteFile(TempCopy(), ReadWholeFile(BookPath()).value());
  std::filesystem::remove(BookPath());
  ui_.QueueYesNo(true);
  EXPECT_EQ(book_.OpenBook(BookPath()), 0);
  EXPECT_TRUE(std::filesystem::exists(BookPath()));
}

// Any path whose name starts with "~$" is refused before anything is compacted.
TEST_F(BookLifecycle, CompactRefusesTemporaryCopies) {
  EXPECT_FALSE(book_.CompactBook(install_.Paths().dir + "/Data/~$我的家", ""));
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].text, ErrorMessageText("错误：不能压缩临时文件！", "E_01304"));
  EXPECT_EQ(ui_.Boxes()[0].flags, 16);
}

TEST_F(BookLifecycle, CompactCopiesTheResultAndReconnects) {
  ASSERT_EQ(book_.OpenBook(BookPath()), 0);
  const std::string copy = install_.Dir().File("copy.lf4");
  // The spaces around the source path are accepted. The book is still open afterwards, and the
  // counter goes from 1 to 2.
  EXPECT_TRUE(book_.CompactBook(" " + BookPath() + " ", copy));
  EXPECT_TRUE(book_.IsOpen());
  EXPECT_EQ(ChangeCounter(), 2);
  PlainBookConnection compacted(copy);
  EXPECT_EQ(compacted.Value("select SysValue from TBSystem where ID=0"), "5.0");
}

TEST_F(BookLifecycle, FileNames) {
  // Only the last extension is dropped: "b.c.lf4" gives "~$b.c". A backup name drops the "~$",
  // adds "_", today and ".lf4k", and lies in the backup folder.
  EXPECT_EQ(book_.TempBookName("/A/b.c.lf4"), "/A/~$b.c");
  EXPECT_EQ(book_.TempBookName("/A/家庭.lf4"), "/A/~$家庭");
  EXPECT_EQ(book_.BackupFileName("/A/~$b"),
            install_.Paths().backup_dir + "/b_" + Today() + ".lf4k");
  EXPECT_EQ(book_.BackupFileName("/A/家庭.lf4"),
            install_.Paths().backup_dir + "/家庭_" + Today() + ".lf4k");
  EXPECT_EQ(book_.TempBookName(), "~$");  // no book yet
}

// Before any open, CheckOpen throws a runtime_error with this text; after an open it does not
// throw.
TEST_F(BookLifecycle, CheckOpenNamesTheMissingBook) {
  try {
    book_.CheckOpen();
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "你必须首先打开一个账薄！");
  }
  ASSERT_EQ(book_.OpenBook(BookPath()), 0);
  EXPECT_NO_THROW(book_.CheckOpen());
}

// The companions are told about every open, preparation, close and release.
struct RecordingCompanions : TBookCompanions {
  std::vector<std::string> calls;
  void Opened(TBook&) override { calls.push_back("opened"); }
  void Prepared(TBook&) override { calls.push_back("prepared"); }
  void Closed(TBook&) override { calls.push_back("closed"); }
  void Released(TBook&) override { calls.push_back("released"); }
};

// Each open reports "opened" then "prepared", and each close reports "closed". Destroying a book
// that is still open reports "closed" then "released".
TEST_F(BookLifecycle, CompanionsFollowTheBook) {
  RecordingCompanions companions;
  BookCompanions() = &companions;
  {
    TDBConnect connect;
    TBook book(&connect);
    ASSERT_EQ(book.OpenBook(BookPath()), 0);
    book.CloseBook();
    ASSERT_EQ(book.OpenBook(BookPath()), 0);
  }
  // Cleared so that later tests never call into the recorder, which ends with this test.
  BookCompanions() = nullptr;
  EXPECT_EQ(companions.calls, (std::vector<std::string>{"opened", "prepared", "closed", "opened",
                                                        "prepared", "closed", "released"}));
}

}  // namespace
}  // namespace quillo
