// quillo-book sql: statements against a book from the command line, with
// one JSON line per statement.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <string>

#include "book/db_connect.h"
#include "support/temp_dir.h"

namespace quillo::test {
namespace {

// status is the tool's exit code, or -1 when it could not be started or did not exit normally; out
// is everything it wrote to standard output.
struct ToolRun {
  int status = -1;
  std::string out;
};

// Puts an argument in single quotes for the shell. An embedded ' becomes '\'' (close the quote,
// add an escaped quote, reopen), so each statement reaches the tool as one argument.
std::string Quote(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Runs quillo-book from the build's bin directory through popen, discarding stderr so out holds
// only what the tool printed. It reads to end of file before pclose, whose status is decoded with
// WIFEXITED and WEXITSTATUS.
ToolRun Tool(const std::vector<std::string>& args) {
  std::string cmd = std::string(QUILLO_BIN_DIR) + "/quillo-book";
  for (const std::string& a : args) cmd += " " + Quote(a);
  ToolRun run;
  FILE* pipe = popen((cmd + " 2>/dev/null").c_str(), "r");
  if (!pipe) return run;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// An installation: <dir>/Program/lf.mdw and <dir>/Data/book.lf4.
class SqlToolTest : public ::testing::Test {
 protected:
  // Lays out Program/lf.mdw and Data/book.lf4 under the temporary directory; the book starts with
  // no tables.
  void SetUp() override {
    std::filesystem::create_directories(dir_.File("Program"));
    std::filesystem::create_directories(dir_.File("Data"));
    CreateEmptyDatabase(dir_.File("Program/lf.mdw"));
    CreateEmptyDatabase(book_);
  }
  TempDir dir_;
  // Initialized after dir_ because members are initialized in declaration order.
  std::string book_ = dir_.File("Data/book.lf4");
};

TEST_F(SqlToolTest, JsonLinePerStatement) {
  const ToolRun run =
      Tool({"sql", "--json", book_,
            "create table T (ID AUTOINCREMENT primary key, Name text(10), Amount currency, Day "
            "datetime, Done bit, Ratio double)",
            "insert into T (Name, Amount, Day, Done, Ratio) values (\"a\"\"b\", 1.5, #2024-01-31 "
            "10:30:00#, True, 0.25)",
            "insert into T (Name) values (NULL)", "select * from T order by ID",
            "select Count(*) as N, Sum(Amount) as S from T"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "{\"ok\":true}\n"
            "{\"ok\":true}\n"
            "{\"ok\":true}\n"
            "[{\"ID\":1,\"Name\":\"a\\\"b\",\"Amount\":1.5,\"Day\":\"2024-01-31T10:30:00.000\","
            "\"Done\":-1,\"Ratio\":0.25},"
            "{\"ID\":2,\"Name\":null,\"Amount\":null,\"Day\":null,\"Done\":0,\"Ratio\":null}]\n"
            "[{\"N\":2,\"S\":1.5}]\n");
}

TEST_F(SqlToolTest, AFailedStatementIsReportedAndTheRestRuns) {
  const ToolRun run = Tool({"sql", "--json", book_, "create table T (Name text(2))",
                            "insert into T values (\"abc\")", "select * from T"});
  // The too-long insert makes the exit status 1, yet the select after it still runs and prints an
  // empty array.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.substr(0, 13), "{\"ok\":true}\n{");
  EXPECT_NE(run.out.find("{\"ok\":false,\"error\":\"The field is too small"), std::string::npos);
  EXPECT_EQ(run.out.substr(run.out.size() - 3), "[]\n");
}

TEST_F(SqlToolTest, WorkgroupFileIsNeeded) {
  const ToolRun run = Tool({"sql", "--workgroup", dir_.File("none.mdw"), book_, "select 1 as X"});
  // A workgroup file that does not exist gives exit status 2; the installed one gives 0.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(
      Tool({"sql", "--workgroup", dir_.File("Program/lf.mdw"), book_, "select 1 as X"}).status, 0);
}

}  // namespace
}  // namespace quillo::test
