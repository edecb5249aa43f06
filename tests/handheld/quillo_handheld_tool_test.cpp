// The quillo-handheld program as the demo and the end-to-end tests use it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <string>

#include "book/db_connect.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace quillo {
namespace {

using test::TempDir;
using test::WriteFile;

// Holds one run of the tool. The status stays -1 when popen fails or the tool does not exit
// normally, and out carries stdout and stderr together.
struct Output {
  int status = -1;
  std::string out;
};

// Runs the tool with `args` (already quoted where needed).
Output Tool(const std::string& args) {
  Output result;
  // Appending "2>&1" merges stderr into the pipe, so a message is found in out whichever stream
  // the tool writes it to. The argument text goes to the shell as given.
  const std::string command = std::string(QUILLO_BIN_DIR) + "/quillo-handheld " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buf[4096];
  // Reads until fread returns 0 and appends exactly n bytes each time, so a short last chunk and
  // non-ASCII bytes are kept unchanged.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) result.out.append(buf, n);
  const int status = ::pclose(pipe);
  // pclose gives a wait status, not an exit code. A tool killed by a signal reports -1, the same
  // as a failed popen, so any check against 0 fails.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The build input, with every section the tool converts. The Chinese names and description check
// that UTF-8 text survives the round trip, and the first test searches the dump for the
// description "午饭".
constexpr const char* kLedger = R"({
  "version": 305419897, "syncStamp": "2024-05-06T07:08:09.123", "password": "pw",
  "lastIds": {"accounts": 3, "transactions": 7},
  "categories": [{"id": 458752, "name": "食品"}],
  "accounts": [{"id": 3, "name": "现金", "type": 1, "balance": 100.25}],
  "transactions": [{"id": 7, "tDate": "2024-05-01", "updateTime": "2024-05-01T12:00:00",
                    "acct1": 3, "cate": 7, "sum1": 12.5, "description": "午饭"}],
  "schedules": [{"id": 1, "startDay": "2024-01-01", "note": "每月"}]
})";

// An installation: Program/lf.mdw beside Data/ with a blank book in it.
class Installation {
 public:
  // The folders must exist before the databases are written into them. The tool finds
  // Program/lf.mdw from the book's own location, so the book must sit in Data/.
  Installation() {
    std::filesystem::create_directories(dir_.File("Program"));
    std::filesystem::create_directories(dir_.File("Data"));
    CreateEmptyDatabase(dir_.File("Program/lf.mdw"));
    CreateEmptyDatabase(Book());
  }
  std::string Book() const { return dir_.File("Data/book.lf4"); }
  std::string File(const std::string& name) const { return dir_.File(name); }

 private:
  // Every path handed out by Book and File lies under this folder, so no test touches files
  // outside it.
  TempDir dir_;
};

// Runs JSON through build, then stage into the book, then restage back out. It compares the dump
// text and then the raw bytes, so a field that dump does not print must also come back unchanged.
TEST(QuilloHandheldTool, BuildStageRestageDumpKeepsEveryValue) {
  Installation inst;
  WriteFile(inst.File("ledger.json"), kLedger);
  ASSERT_EQ(Tool("build " + inst.File("ledger.json") + " " + inst.File("in.dat")).status, 0);
  const Output dumped = Tool("dump " + inst.File("in.dat"));
  ASSERT_EQ(dumped.status, 0) << dumped.out;
  EXPECT_NE(dumped.out.find("\"description\": \"午饭\""), std::string::npos) << dumped.out;

  EXPECT_EQ(Tool("stage " + inst.Book() + " " + inst.File("in.dat")).status, 0);
  const Output restaged =
      Tool("restage " + inst.Book() + " " + inst.File("in.dat") + " " + inst.File("out.dat"));
  ASSERT_EQ(restaged.status, 0) << restaged.out;
  EXPECT_EQ(Tool("dump " + inst.File("out.dat")).out, dumped.out);
  // The byte comparison is the stricter of the two checks, because equal dumps could still hide
  // fields that differ.
  EXPECT_EQ(ReadWholeFile(inst.File("out.dat")), ReadWholeFile(inst.File("in.dat")));
}

TEST(QuilloHandheldTool, FindsTheInstallationsWorkgroupFromARelativeBookPath) {
  Installation inst;
  WriteFile(inst.File("ledger.json"), kLedger);
  ASSERT_EQ(Tool("build " + inst.File("ledger.json") + " " + inst.File("in.dat")).status, 0);
  // popen inherits the process's working directory, so the relative "book.lf4" and "../in.dat"
  // resolve inside the installation.
  const std::string here = std::filesystem::current_path().string();
  std::filesystem::current_path(inst.File("Data"));
  const Output staged = Tool("stage book.lf4 ../in.dat");
  // The directory is restored before the check, so later tests do not run from inside the
  // temporary folder.
  std::filesystem::current_path(here);
  EXPECT_EQ(staged.status, 0) << staged.out;
}

// A ledger built from JSON holding only version 1 is one stage cannot read. Stage then prints its
// numeric result alone on a line: -2 for that file and -1 for a missing file.
TEST(QuilloHandheldTool, StagePrintsTheResultOfAFileItCannotRead) {
  Installation inst;
  WriteFile(inst.File("old.json"), R"({"version": 1})");
  ASSERT_EQ(Tool("build " + inst.File("old.json") + " " + inst.File("old.dat")).status, 0);
  const Output old = Tool("stage " + inst.Book() + " " + inst.File("old.dat"));
  EXPECT_NE(old.status, 0);
  EXPECT_EQ(old.out, "-2\n");
  const Output missing = Tool("stage " + inst.Book() + " " + inst.File("missing.dat"));
  EXPECT_EQ(missing.out, "-1\n");
}

TEST(QuilloHandheldTool, WorkgroupFileCanBeNamed) {
  // This is a flat folder with no Program/ and Data/ layout, so the tool's search for the
  // workgroup file finds nothing.
  TempDir dir;
  CreateEmptyDatabase(dir.File("wg.mdw"));
  CreateEmptyDatabase(dir.File("book.lf4"));
  WriteFile(dir.File("ledger.json"), kLedger);
  ASSERT_EQ(Tool("build " + dir.File("ledger.json") + " " + dir.File("in.dat")).status, 0);
  // No Program/lf.mdw near this book: without the option the book does not open.
  EXPECT_NE(Tool("stage " + dir.File("book.lf4") + " " + dir.File("in.dat")).status, 0);
  // The --workgroup option comes before the positional book and input paths.
  EXPECT_EQ(Tool("stage --workgroup " + dir.File("wg.mdw") + " " + dir.File("book.lf4") + " " +
                 dir.File("in.dat"))
                .status,
            0);
}

// Exit code 1 means bad input and 2 means an unknown command. The build message names the
// offending field, and no output file is created when the JSON is rejected.
TEST(QuilloHandheldTool, BadInputGetsAMessage) {
  TempDir dir;
  WriteFile(dir.File("bad.json"), "{\"version\": \"x\"}");
  const Output bad = Tool("build " + dir.File("bad.json") + " " + dir.File("out.dat"));
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("version"), std::string::npos) << bad.out;
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.dat")));
  // 300 bytes of 0x01 make a file too short for the format, so dump must fail with 1.
  WriteFile(dir.File("short.dat"), std::string(300, '\x01'));
  EXPECT_EQ(Tool("dump " + dir.File("short.dat")).status, 1);
  EXPECT_EQ(Tool("frobnicate").status, 2);
}

// An output that is the same file as an input is refused before anything is
// written: the input stays as it was.
struct SameFileCase {
  // Used by the instantiation below as the test-name suffix, so it must be a valid identifier.
  const char* name;
  // The command line, given the installation; the file it must leave alone.
  std::string (*command)(const Installation& inst);
  // The file the refused command must leave byte-identical. It is the book, the built input or the
  // JSON, depending on the case.
  std::string (*kept)(const Installation& inst);
};

// The link cases show that sameness is judged by the file itself, not by comparing path strings.
const SameFileCase kSameFile[] = {
    {"RestageOntoTheBook",
     [](const Installation& i) {
       return "restage " + i.Book() + " " + i.File("in.dat") + " " + i.Book();
     },
     [](const Installation& i) { return i.Book(); }},
    {"RestageOntoALinkToTheBook",
     [](const Installation& i) {
       // create_symlink throws if the name exists. Each run gets a fresh Installation, so link.dat
       // is always new.
       std::filesystem::create_symlink(i.Book(), i.File("link.dat"));
       return "restage " + i.Book() + " " + i.File("in.dat") + " " + i.File("link.dat");
     },
     [](const Installation& i) { return i.Book(); }},
    {"RestageOntoTheInput",
     [](const Installation& i) {
       return "restage " + i.Book() + " " + i.File("in.dat") + " " + i.File("in.dat");
     },
     [](const Installation& i) { return i.File("in.dat"); }},
    {"RestageOntoAHardLinkToTheInput",
     [](const Installation& i) {
       // A hard link shares in.dat's data, so in.dat must already be built. This is why command is
       // called only after the build step.
       std::filesystem::create_hard_link(i.File("in.dat"), i.File("hard.dat"));
       return "restage " + i.Book() + " " + i.File("in.dat") + " " + i.File("hard.dat");
     },
     [](const Installation& i) { return i.File("in.dat"); }},
    {"BuildOntoItsJson",
     [](const Installation& i) {
       return "build " + i.File("ledger.json") + " " + i.File("ledger.json");
     },
     [](const Installation& i) { return i.File("ledger.json"); }},
};

// An empty fixture; all its data comes from GetParam.
class OutputIsAnInput : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(OutputIsAnInput, IsRefusedAndTheInputStays) {
  Installation inst;
  WriteFile(inst.File("ledger.json"), kLedger);
  ASSERT_EQ(Tool("build " + inst.File("ledger.json") + " " + inst.File("in.dat")).status, 0);
  const std::string command = GetParam().command(inst);
  const std::string kept = GetParam().kept(inst);
  // Snapshot taken before the run, so a partial write by the tool would show in the final
  // comparison.
  const auto before = ReadWholeFile(kept);
  const Output run = Tool(command);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.out.find("same file as an input"), std::string::npos) << run.out;
  // Equal bytes after a nonzero exit show the refusal happened before any write.
  EXPECT_EQ(ReadWholeFile(kept), before);
}

// The lambda names each instance from the case's name field.
INSTANTIATE_TEST_SUITE_P(Outputs, OutputIsAnInput, ::testing::ValuesIn(kSameFile),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillo
