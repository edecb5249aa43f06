// quillo-book ledger-apply: applies JSON lines of changes to a book's ledger
// through the ledger objects, all in one database transaction: every line
// or none.

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "command.h"
#include "ledger_json.h"
#include "ledger_master.h"
#include "ledger_session.h"
#include "ledger_transactions.h"

namespace quillo::book_tool {
namespace {

// Applies one line; its object's ID.
int ApplyLine(const std::string& text) {
  // A parse error becomes a BadLine with the same message as a non-object, so every failure in
  // this function is reported as a line error.
  Json line;
  try {
    line = Json::parse(text);
  } catch (const Json::parse_error&) {
    throw BadLine("not a JSON object");
  }
  if (!line.is_object()) throw BadLine("not a JSON object");
  // TextField throws BadLine when "op" or "kind" is present but not a string; a missing or null
  // "kind" matches no branch below and reaches the last throw.
  const std::optional<std::string> op = TextField(line, "op");
  const std::optional<std::string> kind = TextField(line, "kind");
  if (!op || (*op != "add" && *op != "change" && *op != "delete")) {
    throw BadLine("\"op\" must be \"add\", \"change\" or \"delete\"");
  }
  // Each Apply function checks the line's keys against its own kind's fields, so a field valid for
  // one kind is unknown for another.
  if (kind == "account") return ApplyAccount(*op, line);
  if (kind == "category") return ApplyCategory(*op, line);
  if (kind == "security") return ApplySecurity(*op, line);
  if (kind == "transaction") return ApplyTransaction(*op, line);
  throw BadLine("\"kind\" must be \"account\", \"category\", \"security\" or \"transaction\"");
}

}  // namespace

int RunLedgerApplyCommand(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0].empty()) {
    std::fprintf(stderr, "usage: quillo-book ledger-apply BOOK FILE\n");
    return 2;
  }
  // Left unopened when FILE is "-", in which case standard input is read instead.
  std::ifstream file;
  if (args[1] != "-") {
    file.open(args[1], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "quillo-book ledger-apply: %s: cannot be read\n", args[1].c_str());
      return 1;
    }
  }
  std::istream& in = args[1] == "-" ? std::cin : file;
  try {
    LedgerSession session(args[0]);
    // Begun before the first line so that a failure at any line can roll back all earlier ones.
    if (!session.Connect().BeginTrans()) throw std::runtime_error("no transaction can be begun");
    std::string output;
    std::string text;
    int number = 0;
    // The count includes blank lines, so messages name the line as numbered in the file.
    while (std::getline(in, text)) {
      ++number;
      // Lines ending in CRLF lose the '\r'.
      if (!text.empty() && text.back() == '\r') text.pop_back();
      if (text.find_first_not_of(" \t") == std::string::npos) continue;
      try {
        const int id = ApplyLine(text);
        // Held back and printed only after the commit, so a failed run prints no IDs.
        output += Json({{"line", number}, {"id", id}}).dump() + "\n";
      } catch (const std::exception& error) {
        session.Connect().RollbackTrans();
        std::fprintf(stderr, "quillo-book ledger-apply: line %d: %s\n", number, error.what());
        return 1;
      }
    }
    // Commit, session and transaction-start failures reach the outer catch and exit 1 with the
    // book's name.
    if (!session.Connect().CommitTrans()) throw std::runtime_error("the changes cannot be stored");
    std::fputs(output.c_str(), stdout);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quillo-book ledger-apply: %s: %s\n", args[0].c_str(), error.what());
    return 1;
  }
}

}  // namespace quillo::book_tool
