// What opening a book must never do to it: a book that cannot be written is
// left alone with a message, a file that is no book is not written, a restore
// keeps the book's mode, and a kill during the upgrade leaves the book at the
// end of a whole step.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/book_files.h"
#include "book/book_upgrade.h"
#include "book/engine/database.h"
#include "book/lf_query.h"
#include "platform/file_io.h"
#include "platform/scripted_ui_host.h"
#include "support/book_fixture.h"
#include "support/scratch_mount.h"
#include "support/temp_dir.h"

namespace quillo {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using test::BookInstallation;
using test::PlainBookConnection;
using test::ScratchMount;

constexpr const char* kRestoreQuestionStart =
    "由于掉电或磁盘操作问题，您的账簿已经损坏，系统为您保留了上次使用之前的备份数据。";
constexpr const char* kCannotOpen =
    "   账簿无法打开，请检查[新建账簿]是否可用；如可用，请联系技术支持修复账簿，不可用，"
    "请安装环境支持再试。";

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class BookSafety : public ::testing::Test {
 protected:
  BookSafety() { SetCurrentUiHost(&ui_); }
  ~BookSafety() override { SetCurrentUiHost(nullptr); }

  // A book in `folder` that was opened once (so its temporary copy exists)
  // and got a row after that copy was made: the row a restore would lose.
  std::string ShelvedBook(const std::string& folder) {
    const std::string path = folder + "/家.lf4";
    std::filesystem::copy_file(install_.Paths().default_book, path);
    {
      TDBConnect connect;
      TBook book(&connect);
      EXPECT_EQ(book.OpenBook(path), 0);
      book.CloseBook();
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/~$家"));
    PlainBookConnection(path).Exec("insert into TBAcctGroup(Name) values(\"复制之后\")");
    return path;
  }

  int Open(const std::string& path) {
    TDBConnect connect;
    TBook book(&connect);
    const int result = book.OpenBook(path);
    book.CloseBook();
    return result;
  }

  ScriptedUiHost ui_;
  BookInstallation install_;
};

// --- A book that cannot be written ----------------------------------------

struct UnwritableCase {
  const char* name;
  // Makes the book at `path` in `folder` unwritable; "" or why it cannot.
  std::function<std::string(const std::string& folder, const std::string& path, ScratchMount& mount,
                            std::unique_ptr<engine::Database>& lock)>
      make;
  const char* cause;  // what the message names
  bool on_mount;      // the book lies on a small file system of its own
};

const UnwritableCase kUnwritable[] = {
    {"ReadOnlyFileInReadOnlyFolder",
     [](const std::string& folder, const std::string& path, ScratchMount&,
        std::unique_ptr<engine::Database>&) {
       ::chmod(path.c_str(), 0444);
       ::chmod(folder.c_str(), 0555);
       return std::string();
     },
     "账簿文件是只读的", false},
    {"ReadOnlyFolder",
     [](const std::string& folder, const std::string&, ScratchMount&,
        std::unique_ptr<engine::Database>&) {
       ::chmod(folder.c_str(), 0555);
       return std::string();
     },
     "文件夹是只读的", false},
    {"ReadOnlyFileSystem",
     [](const std::string&, const std::string&, ScratchMount& mount,
        std::unique_ptr<engine::Database>&) {
       return mount.RemountReadOnly() ? std::string() : std::string("remount read-only refused");
     },
     "文件系统是只读的", true},
    {"LockedByAnotherProgram",
     [](const std::string&, const std::string& path, ScratchMount&,
        std::unique_ptr<engine::Database>& lock) {
       // Another connection in the middle of a write holds the write lock.
       lock = engine::Database::Open(path);
       lock->Begin();
       lock->ExecNative("INSERT INTO TBAcctGroup(Name) VALUES ('另一个程序')");
       return std::string();
     },
     "另一个程序", false},
};

class UnwritableBook : public BookSafety, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableBook, GetsAMessageAndIsLeftAlone) {
  const UnwritableCase& c = GetParam();
  test::TempDir plain;
  ScratchMount mount(4 << 20);
  if (c.on_mount && !mount.Mounted()) GTEST_SKIP() << "cannot mount a file system: " << mount.Why();
  const std::string folder = c.on_mount ? mount.Path() : plain.File("shelf");
  std::filesystem::create_directories(folder);
  const std::string path = ShelvedBook(folder);
  const std::string copy = folder + "/~$家";
  std::unique_ptr<engine::Database> lock;
  const std::string refused = c.make(folder, path, mount, lock);
  if (!refused.empty()) GTEST_SKIP() << refused;
  const std::string bytes = ReadWholeFile(path).value();
  const mode_t mode = ModeOf(path);
  const std::string copy_bytes = ReadWholeFile(copy).value();

  ui_.QueueYesNo(true);  // a restore question would be answered yes
  EXPECT_EQ(Open(path), -1);
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_FALSE(Contains(ui_.Boxes()[0].text, kRestoreQuestionStart));
  EXPECT_TRUE(Contains(ui_.Boxes()[0].text, c.cause)) << ui_.Boxes()[0].text;
  EXPECT_TRUE(Contains(ui_.Boxes()[0].text, path)) << ui_.Boxes()[0].text;
  EXPECT_EQ(ReadWholeFile(path).value(), bytes);
  EXPECT_EQ(ModeOf(path), mode);
  EXPECT_EQ(ReadWholeFile(copy).value(), copy_bytes);

  lock.reset();  // the other program ends its write without committing
  ::chmod(folder.c_str(), 0755);
  PlainBookConnection after(path);
  EXPECT_EQ(after.Value("select count(*) from TBAcctGroup where Name=\"复制之后\""), "1");
}

INSTANTIATE_TEST_SUITE_P(Causes, UnwritableBook, ::testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BookSafety, ARestoreKeepsTheBooksMode) {
  test::TempDir plain;
  const std::string path = ShelvedBook(plain.Path());
  ::chmod(path.c_str(), 0600);
  test::WriteFile(path, "这不是账簿\n");  // damaged: the restore question follows
  ui_.QueueYesNo(true);
  EXPECT_EQ(Open(path), 0);
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_TRUE(Contains(ui_.Boxes()[0].text, kRestoreQuestionStart));
  EXPECT_EQ(ModeOf(path), 0600u);
}

// --- A file that is no book ------------------------------------------------

struct NotABookCase {
  const char* name;
  std::function<void(const std::string& path)> make;
};

const NotABookCase kNotABook[] = {
    {"EmptyFile", [](const std::string& path) { test::WriteFile(path, ""); }},
    {"AnotherDatabase",
     [](const std::string& path) {
       CreateEmptyDatabase(path);
       engine::Database::Open(path)->ExecNative("CREATE TABLE notes(id INTEGER, body TEXT)");
     }},
    {"TextFile", [](const std::string& path) { test::WriteFile(path, "这不是账簿\n"); }},
};

class NotABook : public BookSafety, public ::testing::WithParamInterface<NotABookCase> {};

TEST_P(NotABook, IsNotWrittenBeforeTheOpenFails) {
  test::TempDir plain;
  const std::string path = plain.File("别的.lf4");
  GetParam().make(path);
  const std::string bytes = ReadWholeFile(path).value();
  EXPECT_EQ(Open(path), -1);
  EXPECT_EQ(ReadWholeFile(path).value(), bytes);
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].text, kCannotOpen);
  EXPECT_FALSE(ui_.Boxes()[0].detail.empty());
  EXPECT_FALSE(std::filesystem::exists(plain.File("~$别的")));
}

TEST_F(BookSafety, AFileThatIsNoBookStillGetsTheRestoreQuestionWhenACopyExists) {
  test::TempDir plain;
  const std::string path = ShelvedBook(plain.Path());
  test::WriteFile(path, "");
  ui_.QueueYesNo(false);
  EXPECT_EQ(Open(path), -1);
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_TRUE(Contains(ui_.Boxes()[0].text, kRestoreQuestionStart));
  EXPECT_EQ(ReadWholeFile(path).value(), "");
}

INSTANTIATE_TEST_SUITE_P(Files, NotABook, ::testing::ValuesIn(kNotABook),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A kill between two statements of an upgrade step ---------------------

struct KillCase {
  const char* name;
  const char* version;  // of the book before the open
  int statements;       // statements the upgrade runs before the kill
};

const KillCase kKills[] = {
    {"RelationRepairAfterItsDelete", "5.0", 1},
    {"RelationRepairAfterTheFirstRowPutBack", "5.0", 2},
    {"RelationRepairBeforeItsCommit", "5.0", 3},
    {"Step403AfterAddingTheColumn", "4.0", 1},
    {"Step404AfterTwoStatements", "4.03", 2},
    {"Step406AfterTwelveStatements", "4.04", 12},
};

class KilledUpgrade : public BookSafety, public ::testing::WithParamInterface<KillCase> {
 protected:
  // A book of `version` with accounts that have several group rows, and a
  // person whose name the space repair changes.
  std::string Prepared(const std::string& name, const std::string& version) {
    const std::string path = install_.NewBook(name, version);
    PlainBookConnection book(path);
    for (const char* pair : {"2,1", "12,3", "2,4", "12,5", "7,6", "8,7"}) {
      book.Exec(std::string("insert into TBAcctRelation(AcctID,GroupID) values(") + pair + ")");
    }
    book.Exec("insert into TBPerson(Name,Type) values(\" 王五 \",1)");
    return path;
  }

  // What the open must have left: the version, the group rows, the category
  // flags and the repaired name.
  static Rows Outcome(const std::string& path) {
    PlainBookConnection book(path);
    Rows all = book.Rows("select SysValue from TBSystem where ID=0");
    for (const char* sql : {"select AcctID, GroupID from TBAcctRelation order by AcctID, GroupID",
                            "select ID, HideFlag, Freq from TBCategory order by ID",
                            "select Name from TBPerson order by ID",
                            "select count(*) from TBStdAcct where WriteOff is null or HideFlag is null"}) {
      const Rows rows = book.Rows(sql);
      all.insert(all.end(), rows.begin(), rows.end());
    }
    return all;
  }
};

TEST_P(KilledUpgrade, TheNextOpenEndsLikeAnOpenThatWasNeverKilled) {
  const KillCase& c = GetParam();
  const std::string reference = Prepared("reference.lf4", c.version);
  ASSERT_EQ(Open(reference), 0);
  const std::string path = Prepared("killed.lf4", c.version);

  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    int left = c.statements;
    TBookUpgrade::StatementHook() = [&left] {
      if (--left == 0) ::raise(SIGKILL);
    };
    TDBConnect connect;
    TBook book(&connect);
    book.OpenBook(path);
    ::_exit(0);  // never reached when the kill came
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the open ended before its statement " << c.statements;

  ASSERT_EQ(Open(path), 0) << (ui_.Boxes().empty() ? "" : ui_.Boxes().back().text);
  EXPECT_EQ(Outcome(path), Outcome(reference));
  // Every account kept exactly one group row: the first one.
  PlainBookConnection book(path);
  const Rows relations = book.Rows("select AcctID, GroupID from TBAcctRelation order by AcctID");
  EXPECT_EQ(book.Value("select count(*) from (select distinct AcctID from TBAcctRelation)"),
            std::to_string(relations.size()));
  for (const Rows::value_type& kept : Rows{{"2", "1"}, {"7", "6"}, {"8", "7"}, {"12", "3"}}) {
    EXPECT_NE(std::find(relations.begin(), relations.end(), kept), relations.end()) << kept[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledUpgrade, ::testing::ValuesIn(kKills),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillo
