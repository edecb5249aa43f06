/*
 * Runs the built quillo-book command-line tool as a child process and checks its exit codes, its
 * printed output and the files and registry values it leaves. Each test points QUILLO_REGISTRY
 * (and in two tests also TMPDIR) at its own TempDir through ScopedEnv, then installs into that
 * directory before creating or opening books. RunTool captures standard output and standard error
 * together, so expected messages are searched in one text. The open-failure tests are
 * parameterized: each OpenFailure entry prepares a broken setup and names the text the failing
 * open must print.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/lf_registry.h"
#include "platform/registry_store.h"
#include "support/scratch_mount.h"
#include "support/temp_dir.h"

namespace quillo {
namespace {

using test::ScopedEnv;
using test::TempDir;

struct ToolRun {
  // Stays -1 when the pipe cannot be started or the tool does not exit normally.
  int status = -1;
  std::string out;
};

// Runs quillo-book with `args` (already quoted for the shell).
ToolRun RunTool(const std::string& args) {
  ToolRun run;
  // 2>&1 merges the error stream into the pipe so error messages land in out as well.
  const std::string command = std::string(QUILLO_BIN_DIR) + "/quillo-book " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  // Reads until fread returns 0, that is, until the tool closes its output or a read fails.
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  // A tool ended by a signal has no exit code and is reported as -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Wraps the text in single quotes so spaces and the non-ASCII file names reach the tool as one
// word.
std::string Quote(const std::string& text) {
  return "'" + text + "'";
}

TEST(BookTool, InstallLaysOutADesktopInstallation) {
  TempDir dir;
  // The tool and TLFRegistry below both read the redirected store, so the install's values can be
  // read back here.
  ScopedEnv registry("QUILLO_REGISTRY", dir.File("registry").c_str());
  const std::string install = dir.File("Larkfield");
  const ToolRun run = RunTool("install " + Quote(install));
  ASSERT_EQ(run.status, 0) << run.out;
  for (const char* file :
       {"/Program/lf.mdw", "/Program/Larkfield.ini", "/Data/lflink.mdb", "/Data/我的家.lf4"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(install + file)) << file;
  }
  TLFRegistry reg;
  ASSERT_TRUE(reg.OpenRoot(RegistryRoot::kLocalMachine));
  EXPECT_EQ(reg.ReadString("InstallDir"), install);
  ASSERT_TRUE(reg.OpenRoot(RegistryRoot::kCurrentUser));
  EXPECT_EQ(reg.ReadString("LFProjectVersion"), "5.0");
  EXPECT_EQ(reg.ReadString("DefaultDB"), install + "/Data/我的家.lf4");
  EXPECT_EQ(reg.ReadString("BackupPath"), install + "/Backup");
  EXPECT_TRUE(std::filesystem::is_directory(install + "/Backup"));

  // A second install over the first changes nothing.
  const auto before = std::filesystem::last_write_time(install + "/Data/我的家.lf4");
  // A second install must exit with 1 and leave the book's modification time unchanged.
  EXPECT_EQ(RunTool("install " + Quote(install)).status, 1);
  EXPECT_EQ(std::filesystem::last_write_time(install + "/Data/我的家.lf4"), before);
}

TEST(BookTool, AnOldBookOpensAsACurrentOne) {
  TempDir dir;
  ScopedEnv registry("QUILLO_REGISTRY", dir.File("registry").c_str());
  // Compaction's scratch file is not shared with tests running beside.
  std::filesystem::create_directory(dir.File("tmp"));
  ScopedEnv temp("TMPDIR", dir.File("tmp").c_str());
  const std::string install = dir.File("Larkfield");
  ASSERT_EQ(RunTool("install " + Quote(install)).status, 0);
  const std::string book = install + "/Data/old.lf4";
  ASSERT_EQ(RunTool("create --version 4.0 " + Quote(book)).status, 0);
  EXPECT_EQ(RunTool("create " + Quote(book)).status, 1);  // never over an existing file
  // Unknown versions exit with 2, distinct from the 1 of a refused existing file.
  EXPECT_EQ(RunTool("create --version 4.35 " + Quote(dir.File("x.lf4"))).status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.lf4")));

  // The book was created as 4.0; opening it upgrades it, and open prints the resulting version
  // 5.0.
  const ToolRun opened = RunTool("open " + Quote(book));
  ASSERT_EQ(opened.status, 0) << opened.out;
  EXPECT_EQ(opened.out, "5.0\n");
  // Each statement prints its own line holding a JSON array of row objects; text columns come out
  // as quoted strings while count(*) comes out as the number 4.
  const ToolRun sql = RunTool("sql --json " + Quote(book) +
                              " 'select SysValue from TBSystem where ID=0'"
                              " 'select Name from TBAcctType where ID=11'"
                              " 'select count(*) as n from TBAcctRelation'");
  ASSERT_EQ(sql.status, 0) << sql.out;
  EXPECT_EQ(sql.out, "[{\"SysValue\":\"5.0\"}]\n[{\"Name\":\"家居物品\"}]\n[{\"n\":4}]\n");
}

// quillo-book open names the cause of a failure: the same "cannot open" box
// for a full disk and a missing installation, told apart by its detail, and a
// book that cannot be written by a message of its own.
struct OpenFailure {
  const char* name;
  // Prepares the failure for the installed book at `book`; returns the book
  // to open ("" to skip, with `why` set).
  std::string (*make)(const std::string& book, test::ScratchMount& mount, std::string& why);
  const char* says;
};

// Captureless lambdas convert to the make function pointer; FullDisk copies the installed book
// into the scratch mount before filling it, so the copy exists when the open is tried.
const OpenFailure kOpenFailures[] = {
    {"ReadOnlyBook",
     [](const std::string& book, test::ScratchMount&, std::string&) {
       ::chmod(book.c_str(), 0444);
       return book;
     },
     "账簿文件是只读的"},
    {"MissingInstallation",
     [](const std::string& book, test::ScratchMount&, std::string&) {
       ::setenv("QUILLO_REGISTRY", "/nonexistent/quillo-registry", 1);
       return book;
     },
     "[detail] 请重新安装软件！"},
    {"FullDisk",
     [](const std::string& book, test::ScratchMount& mount, std::string& why) {
       // Without a mounted scratch file system the case returns an empty path, which the test
       // turns into a skip.
       if (!mount.Mounted()) {
         why = "cannot mount a file system: " + mount.Why();
         return std::string();
       }
       const std::string full = mount.File("满.lf4");
       std::filesystem::copy_file(book, full);
       mount.FillUpTo(0);
       return full;
     },
     "[detail] database or disk is full"},
};

class BookToolOpenFailure : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(BookToolOpenFailure, NamesTheCause) {
  TempDir dir;
  ScopedEnv registry("QUILLO_REGISTRY", dir.File("registry").c_str());
  std::filesystem::create_directory(dir.File("tmp"));
  ScopedEnv temp("TMPDIR", dir.File("tmp").c_str());
  const std::string install = dir.File("Larkfield");
  ASSERT_EQ(RunTool("install " + Quote(install)).status, 0);
  // A 1 << 20 = 1,048,576-byte scratch mount is made for every case, whether the case uses it or
  // not.
  test::ScratchMount mount(1 << 20);
  std::string why;
  // The default book path is handed to make, which may change that file, the environment or the
  // file system before the open.
  const std::string book = GetParam().make(install + "/Data/我的家.lf4", mount, why);
  if (book.empty()) GTEST_SKIP() << why;
  const ToolRun run = RunTool("open " + Quote(book));
  // Each cause must exit with 1 and print its own text somewhere in the combined output.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find(GetParam().says), std::string::npos) << run.out;
}

// Test names take the entry's name, e.g. Causes/BookToolOpenFailure.NamesTheCause/FullDisk.
INSTANTIATE_TEST_SUITE_P(Causes, BookToolOpenFailure, ::testing::ValuesIn(kOpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillo
