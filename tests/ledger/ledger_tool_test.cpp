// The ledger commands of quillo-book, run as a program on a blank book.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "book/book_files.h"
#include "support/temp_dir.h"

namespace quillo {
namespace {

using Json = nlohmann::json;
using test::TempDir;

// Status is -1 when popen fails or the process does not exit normally.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

class LedgerToolTest : public ::testing::Test {
 protected:
  // Each test gets a blank book file in its own temporary directory.
  LedgerToolTest() : book_(dir_.File("b.lf4")) { CreateBookFile(book_); }

  // Runs quillo-book with `args`; `input` is given on standard input.
  ToolRun Run(const std::string& args, const std::string& input = "") {
    // Standard input and standard error go through files, because popen captures only standard
    // output.
    const std::string in = dir_.File("stdin.txt");
    const std::string err = dir_.File("stderr.txt");
    std::ofstream(in, std::ios::binary) << input;
    // Paths are wrapped in single quotes for the shell.
    const std::string command =
        std::string(QUILLO_BIN_DIR) + "/quillo-book " + args + " <'" + in + "' 2>'" + err + "'";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
      run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // Only a normal exit yields an exit code; anything else is recorded as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream text;
    // Standard error is read after pclose, so the file is complete.
    text << std::ifstream(err).rdbuf();
    run.err = text.str();
    return run;
  }
  // The "-" argument makes ledger-apply read its lines from standard input.
  ToolRun Apply(const std::string& lines) { return Run("ledger-apply '" + book_ + "' -", lines); }
  Json Ledger() {
    const ToolRun run = Run("ledger '" + book_ + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    return Json::parse(run.out);
  }
  // Returns a null Json when nothing matches, so the checks that follow fail instead of crashing.
  static Json ById(const Json& list, int id) {
    for (const Json& item : list) {
      if (item["id"] == id) return item;
    }
    return Json();
  }
  static Json ByName(const Json& list, const std::string& name) {
    for (const Json& item : list) {
      if (item["name"] == name) return item;
    }
    return Json();
  }

  TempDir dir_;
  std::string book_;
};

// Four lines: two accounts, a subcategory under the existing 餐饮 category, and one security.
const char* const kSetup =
    R"({"op":"add","kind":"account","name":"钱包","type":1}
{"op":"add","kind":"account","name":"我的股票","type":8}
{"op":"add","kind":"category","name":"零食","parent":"餐饮"}
{"op":"add","kind":"security","code":"600000","name":"浦发银行"}
)";

TEST_F(LedgerToolTest, AppliedLinesShowInTheLedger) {
  const ToolRun setup = Apply(kSetup);
  ASSERT_EQ(setup.status, 0) << setup.err;
  // Five input lines, the second blank: an expense, an entry with an update time, a buy naming the
  // security by code and a sell naming it by name.
  const std::string lines =
      R"({"op":"add","kind":"transaction","type":2,"date":"2024-03-01","account":"钱包","category":"餐饮/零食","amount":50,"description":"薯片"}

{"op":"add","kind":"transaction","type":0,"date":"2024-03-01","account":"钱包","amount":"2000","updateTime":"2024-03-01T09:30:00"}
{"op":"add","kind":"transaction","type":13,"date":"2024-03-02","account":"我的股票","toAccount":"钱包","security":"600000","quantity":100,"amount":1000,"price":10,"commission":"5","fee":1.2345}
{"op":"add","kind":"transaction","type":14,"date":"2024-03-03","account":"我的股票","toAccount":"钱包","security":"浦发银行","quantity":40,"amount":600}
)";
  const ToolRun run = Apply(lines);
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream out(run.out);
  std::string first;
  std::getline(out, first);
  EXPECT_EQ(Json::parse(first)["line"], 1);
  std::string line;
  int printed = 1;
  int sell_id = 0;
  // Every line after the first is counted, and the last one printed is the sell, so its id is
  // kept.
  while (std::getline(out, line)) {
    ++printed;
    sell_id = Json::parse(line)["id"];
  }
  EXPECT_EQ(printed, 4);  // the blank line prints nothing
  EXPECT_NE(run.out.find("\"line\":5"), std::string::npos);

  const Json ledger = Ledger();
  const Json wallet = ByName(ledger["accounts"], "钱包");
  EXPECT_EQ(wallet["type"], 1);
  EXPECT_EQ(wallet["currency"], 1);
  EXPECT_EQ(wallet["finished"], false);
  // 2000 - 50 - 1000 + 600 = 1550.
  EXPECT_EQ(wallet["balance"], 2000 - 50 - 1000 + 600);
  const Json shares = ByName(ledger["accounts"], "我的股票");
  EXPECT_EQ(shares["type"], 8);
  EXPECT_EQ(shares["balance"], 60);  // units held
  const Json snack = ByName(ledger["categories"], "零食");
  EXPECT_EQ(snack["type"], 2);  // the parent's
  EXPECT_EQ(ById(ledger["categories"], snack["parent"])["name"], "餐饮");
  ASSERT_EQ(ledger["securities"].size(), 1u);
  EXPECT_EQ(ledger["securities"][0]["code"], "600000");

  const Json& transactions = ledger["transactions"];
  ASSERT_EQ(transactions.size(), 4u);
  const Json expense = transactions[0];
  EXPECT_EQ(expense["type"], 2);
  EXPECT_EQ(expense["date"], "2024-03-01");
  EXPECT_EQ(expense["account"], wallet["id"]);
  EXPECT_EQ(expense["category"], snack["id"]);
  EXPECT_EQ(expense["amount"], 50);
  EXPECT_EQ(expense["description"], "薯片");
  EXPECT_EQ(expense["lines"][0]["amount"], -50);
  // The expense's counter line has account -1.
  EXPECT_EQ(expense["lines"][1]["account"], -1);
  EXPECT_EQ(transactions[1]["updateTime"], "2024-03-01T09:30:00");
  EXPECT_EQ(transactions[1]["amount"], 2000);
  const Json buy = transactions[2];
  EXPECT_EQ(buy["toAccount"], wallet["id"]);
  EXPECT_EQ(buy["quantity"], 100);
  EXPECT_EQ(buy["price"], 10);
  EXPECT_EQ(buy["commission"], 5);
  // The fee of 1.2345 is kept to two decimals, 1.23.
  EXPECT_EQ(buy["fee"], 1.23);
  EXPECT_EQ(buy["lines"][0]["esum"], -1000);
  const Json sell = ById(transactions, sell_id);
  EXPECT_EQ(sell["type"], 14);
  EXPECT_EQ(sell["security"], ledger["securities"][0]["id"]);
  ASSERT_EQ(sell["lines"].size(), 4u);
  // The sell lines match the holding test's gain case: a cost of -400, cash of 400 and a profit of
  // 200 under category 22.
  EXPECT_EQ(sell["lines"][0]["cost"], -400);
  EXPECT_EQ(sell["lines"][1]["amount"], 400);
  EXPECT_EQ(sell["lines"][2]["amount"], 200);
  EXPECT_EQ(sell["lines"][2]["category"], 22);
}

TEST_F(LedgerToolTest, ChangesNameTheIdAndOnlyWhatChanges) {
  ASSERT_EQ(Apply(kSetup).status, 0);
  const ToolRun added = Apply(
      R"({"op":"add","kind":"transaction","type":1,"date":"2024-03-01","account":"钱包","category":"工资薪金/奖金","amount":100,"description":"奖金"})");
  ASSERT_EQ(added.status, 0) << added.err;
  const int id = Json::parse(added.out)["id"];
  // The change names only the amount, and the description and date are left unchanged.
  const ToolRun changed = Apply(R"({"op":"change","kind":"transaction","id":)" +
                                std::to_string(id) + R"(,"amount":"120.5"})");
  ASSERT_EQ(changed.status, 0) << changed.err;
  Json t = ById(Ledger()["transactions"], id);
  EXPECT_EQ(t["amount"], 120.5);
  EXPECT_EQ(t["description"], "奖金");
  EXPECT_EQ(t["date"], "2024-03-01");

  const ToolRun deleted =
      Apply(R"({"op":"delete","kind":"transaction","id":)" + std::to_string(id) + "}");
  ASSERT_EQ(deleted.status, 0) << deleted.err;
  EXPECT_TRUE(Ledger()["transactions"].empty());
  // Deleting the transaction also takes its 100 back out of the wallet balance.
  EXPECT_EQ(ByName(Ledger()["accounts"], "钱包")["balance"], 0);
}

TEST_F(LedgerToolTest, ABadLineAppliesNothingAndNamesItsNumber) {
  ASSERT_EQ(Apply(kSetup).status, 0);
  const Json before = Ledger();
  struct Case {
    const char* name;
    const char* third_line;
    const char* message;
  };
  const Case cases[] = {
      {"an unknown account",
       R"({"op":"add","kind":"transaction","type":2,"account":"没有","category":"餐饮","amount":5})",
       "no account is \"没有\""},
      {"a duplicate account name", R"({"op":"add","kind":"account","name":"钱包","type":2})",
       "refused"},
      {"a trade without a security",
       R"({"op":"add","kind":"transaction","type":13,"account":"我的股票","quantity":1,"amount":1})",
       "refused"},
      {"not JSON", "{op:add}", "not a JSON object"},
      {"an unknown field", R"({"op":"add","kind":"security","code":"1","name":"x","colour":1})",
       "unknown field \"colour\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string lines =
        R"({"op":"add","kind":"account","name":"活期","type":2}
{"op":"add","kind":"transaction","type":2,"account":"钱包","category":"餐饮","amount":5}
)" + std::string(c.third_line) +
        "\n";
    const ToolRun run = Apply(lines);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(Ledger(), before);
  }
}

TEST_F(LedgerToolTest, ReadsAFileAndRefusesAMissingBook) {
  const std::string file = dir_.File("lines.jsonl");
  std::ofstream(file) << kSetup;
  const ToolRun run = Run("ledger-apply '" + book_ + "' '" + file + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Ledger()["accounts"].size(), 2u);
  // A missing book exits 1, and no book argument at all exits 2.
  EXPECT_EQ(Run("ledger '" + dir_.File("none.lf4") + "'").status, 1);
  EXPECT_EQ(Run("ledger").status, 2);
}

}  // namespace
}  // namespace quillo
