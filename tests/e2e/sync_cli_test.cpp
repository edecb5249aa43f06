// quillo-sync-cli on an installation made by `quillo-book install`, with a
// handheld ledger built by `quillo-handheld build` on the folder device: what
// it prints, its exit status, and the book after a run that failed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_fixture.h"
#include "support/handheld_fixture.h"
#include "support/temp_dir.h"

namespace quillo::test {
namespace {

// What one tool run left: its exit code, its standard output split into lines, and its standard
// error whole.
struct CliResult {
  int exit_code = -1;
  Texts out;  // the lines of standard output
  std::string err;
};

// Splits at newlines with getline, so a final newline adds no empty line and empty text gives no
// lines at all.
Texts Lines(const std::string& text) {
  Texts lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Single-quotes text for the shell. Each quote inside closes the quoting, adds an escaped quote
// and reopens it, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Members are built in declaration order, so dir_ exists before the ScopedEnv members take their
// paths from it.
class SyncCliTest : public ::testing::Test {
 protected:
  SyncCliTest() {
    NewFolder(dir_.File("home"));
    NewFolder(dir_.File("device/My Documents"));
    // Every test starts on a fresh installation. A failed install is recorded here, but the test
    // still runs.
    EXPECT_EQ(Tool("quillo-book", {"install", dir_.File("install")}).exit_code, 0);
  }

  // Builds one shell command: each part is single-quoted, standard output and error go to out.txt
  // and err.txt in the test folder, and input comes from /dev/null. Each call overwrites the files
  // from the call before, so a result describes only its own run.
  CliResult Tool(const std::string& program, const std::vector<std::string>& args) {
    std::string command = Quoted(std::string(QUILLO_BIN_DIR) + "/" + program);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    command +=
        " >" + Quoted(dir_.File("out.txt")) + " 2>" + Quoted(dir_.File("err.txt")) + " </dev/null";
    const int status = std::system(command.c_str());
    CliResult result;
    // A tool ended by a signal gets -1, which no test expects.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = Lines(ReadBytes(dir_.File("out.txt")));
    result.err = ReadBytes(dir_.File("err.txt"));
    return result;
  }

  CliResult Sync(const std::vector<std::string>& args) { return Tool("quillo-sync-cli", args); }

  void PutOnDevice(const std::string& json) {
    WriteFile(dir_.File("ledger.json"), json);
    // A fatal assertion here ends only this helper, not the calling test.
    ASSERT_EQ(
        Tool("quillo-handheld", {"build", dir_.File("ledger.json"), DeviceLedger()}).exit_code, 0);
  }

  std::string Book() const { return dir_.File("install/Data/我的家.lf4"); }
  std::string DeviceLedger() const { return dir_.File("device/My Documents/LARKF.DAT"); }

  TempDir dir_;
  ScopedEnv registry_{"QUILLO_REGISTRY", dir_.File("registry").c_str()};
  ScopedEnv home_{"QUILLO_HOME", dir_.File("home").c_str()};
  ScopedEnv temp_{"TMPDIR", NewFolder(dir_.File("tmp")).c_str()};
  ScopedEnv runtime_{"XDG_RUNTIME_DIR", NewFolder(dir_.File("run")).c_str()};
  ScopedEnv device_root_{"QUILLO_DEVICE_ROOT", dir_.File("device").c_str()};
  ScopedEnv library_{"QUILLO_RAPI_LIBRARY", nullptr};
  ScopedEnv display_{"DISPLAY", nullptr};
};

TEST_F(SyncCliTest, ARunPrintsItsStatusLinesAndSendsTheNewFile) {
  PutOnDevice(kPlainLedger);
  // The first run names the book and pairs every account. The status lines must come in exactly
  // this order.
  const CliResult run = Sync({"--book", Book(), "--accounts", "all"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, (Texts{"打开家庭理财账簿: " + Book(), "开始接收PDA数据",
                            "已连接，正在接收数据...", "开始同步PDA和账簿中的数据", "开始同步账户",
                            "开始同步收支分类", "开始同步交易记录", "开始发送数据到PDA",
                            "已连接，正在发送数据...", "数据同步完成", "数据同步完成！"}));
  const std::string sent = HandheldFileToJson(ReadBytes(DeviceLedger()));
  // The run adds the desktop's categories to the file it sends, so the rest is compared without
  // them. The category count is checked on its own.
  EXPECT_EQ(WithoutCategories(sent),
            WithoutCategories(HandheldFileToJson(HandheldFileFromJson(kPlainLedger))));
  EXPECT_EQ(CategoryCount(sent), kBlankBookCategories);
  EXPECT_EQ(ReadBookTables(Book()).at("synacct").size(), 2u);
  // A run that committed leaves neither the kept copy nor the marker.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("home/SyncData.old")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("home/SyncSent.marker")));

  // The book is stored: a later run finds it without --book. A closing-price
  // file goes with the ledger.
  PutOnDevice(kPlainLedger);
  // A header line and then 1500 digits, both ending in CRLF. The device must receive these bytes
  // unchanged as Price.txt, from a run that gives no --book.
  const std::string prices = "date,2026-12-11,0\r\n" + std::string(1500, '7') + "\r\n";
  WriteFile(dir_.File("prices.txt"), prices);
  EXPECT_EQ(Sync({"--price-file", dir_.File("prices.txt")}).exit_code, 0);
  EXPECT_EQ(ReadBytes(dir_.File("device/My Documents/Price.txt")), prices);
}

// Each of these fails after a good run; the book keeps every table as it
// was, and the device its ledger.
TEST_F(SyncCliTest, AFailedRunExitsOneAndLeavesEveryTableAsItWas) {
  PutOnDevice(kPlainLedger);
  // A good run first, so the snapshot holds the tables a successful run leaves.
  ASSERT_EQ(Sync({"--book", Book(), "--accounts", "all"}).exit_code, 0);
  const BookTables before = ReadBookTables(Book());
  struct Case {
    const char* name;
    const char* ledger;
    std::vector<std::string> args;
    const char* library;  // nullptr: the program's own
    std::string message;
  };
  constexpr const char* kLocked = R"({"version": 305419897, "password": "口令Ab 1",
    "syncStamp": "2026-12-05T09:00:00.000", "lastIds": {"accounts": 3},
    "accounts": [{"id": 3, "name": "零钱包", "type": 1}]})";
  // A library path in the test folder where no file is ever written.
  const std::string nowhere = dir_.File("libnothing-here.so");
  const Case cases[] = {
      {"device library missing",
       kLocked,
       {"--password", "口令Ab 1"},
       nowhere.c_str(),
       "同步失败：无法启动同步功能，请确认系统是否安装了ActiveSync！"},
      {"wrong password",
       kLocked,
       {"--password", "口令ab 1", "--password", "x"},
       nullptr,
       "同步失败：用户没有访问PDA数据的权限！"},
      {"no password given", kLocked, {}, nullptr, "同步失败：用户没有访问PDA数据的权限！"},
      {"cancel", kLocked, {"--password", "口令Ab 1", "--cancel"}, nullptr, "数据同步被用户取消！"},
      {"unknown format", nullptr, {}, nullptr, "同步失败：不能识别PDA数据格式！"},
  };
  // Each case puts its own ledger on the device. A null ledger stands for the unknown-format file,
  // which is built from the locked ledger.
  for (const Case& c : cases) {
    if (c.ledger != nullptr) {
      PutOnDevice(c.ledger);
    } else {
      WriteFile(DeviceLedger(), UnknownFormatFile(kLocked));
    }
    const std::string device = ReadBytes(DeviceLedger());
    // The library setting lives only in this loop body, so it applies to this one case.
    ScopedEnv library("QUILLO_RAPI_LIBRARY", c.library);
    const CliResult run = Sync(c.args);
    EXPECT_EQ(run.exit_code, 1) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
    // At least two lines are needed before indexing: the case's message is second to last, and the
    // failure line is last.
    ASSERT_GE(run.out.size(), 2u) << c.name;
    EXPECT_EQ(run.out[run.out.size() - 2], c.message) << c.name;
    EXPECT_EQ(run.out.back(), "同步失败") << c.name;
    EXPECT_EQ(ReadBookTables(Book()), before) << c.name;
    EXPECT_EQ(ReadBytes(DeviceLedger()), device) << c.name;
  }

  // A name that is no line of the pairing list fails the run, naming it.
  PutOnDevice(kPlainLedger);
  // Two --account options name two accounts. The unknown name must appear in standard error, and
  // the book must stay unchanged.
  const CliResult unknown = Sync({"--account", "现金", "--account", "不存在的账户"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_NE(unknown.err.find("不存在的账户"), std::string::npos) << unknown.err;
  EXPECT_EQ(unknown.out.back(), "同步失败");
  EXPECT_EQ(ReadBookTables(Book()), before);
}

TEST_F(SyncCliTest, NoBookThatExistsStartsNoRun) {
  PutOnDevice(kPlainLedger);
  // Neither no arguments nor a --book path to a missing file may start a run. Each prints just the
  // one line and exits 1.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"--book", dir_.File("gone.lf4")}}) {
    const CliResult run = Sync(args);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, Texts{"指定账簿不存在！"});
  }
}

TEST_F(SyncCliTest, UsageErrorsExitTwoAndTheHelpNamesEveryOption) {
  // Each set of arguments must be refused with exit 2, no standard output and some text on
  // standard error. The first argument labels any failure.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--cancel", "--accounts", "all"},
                                             {"--cancel", "--account", "现金"},
                                             {"--accounts", "some"},
                                             {"--accounts", "all", "--account", "现金"},
                                             {"--answer", "maybe"},
                                             {"--password"},
                                             {"--bogus"},
                                             {"extra"}}) {
    const CliResult run = Sync(args);
    EXPECT_EQ(run.exit_code, 2) << args.front();
    EXPECT_TRUE(run.out.empty()) << args.front();
    EXPECT_NE(run.err, "") << args.front();
  }
  const CliResult help = Sync({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  std::string text;
  for (const std::string& line : help.out) text += line + "\n";
  // "--account " ends in a space so that it cannot be matched inside "--accounts".
  for (const char* option :
       {"--book", "--password", "--accounts", "--account ", "--price-file", "--answer", "--cancel",
        "--help", "QUILLO_REGISTRY", "QUILLO_HOME", "QUILLO_DEVICE_ROOT", "QUILLO_RAPI_LIBRARY"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
}

TEST_F(SyncCliTest, WithoutTheDesktopProgramNothingRuns) {
  // The registry folder is where the installation is recorded. Without it, the tool stops with its
  // one line even though --book names an existing book.
  std::filesystem::remove_all(dir_.File("registry"));
  const CliResult run = Sync({"--book", Book()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, Texts{"您没有安装Quillo家庭理财5，程序无法运行！"});
}

}  // namespace
}  // namespace quillo::test
