// quillo-book ledger: prints the desktop ledger of a book as one JSON
// object, read through the ledger objects.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "book/lf_query.h"
#include "command.h"
#include "ledger/transactions/std_transaction.h"
#include "ledger_json.h"
#include "ledger_master.h"
#include "ledger_session.h"
#include "ledger_transactions.h"

namespace quillo::book_tool {
namespace {

// Reads every ID first and closes the query, then loads each transaction; IDs for which
// LoadTransaction returns nothing are left out.
Json TransactionsJson() {
  std::vector<int> ids;
  TLfQuery query;
  if (!query.OpenSQL("select ID from TBTransaction order by ID")) {
    throw std::runtime_error("the transactions cannot be read");
  }
  for (; !query.Eof(); query.Next()) ids.push_back(static_cast<int>(query.Fields(0)->AsInteger()));
  query.Close();
  Json out = Json::array();
  for (int id : ids) {
    std::unique_ptr<TStdTransaction> t = TStdTransaction::LoadTransaction(id);
    if (t) out.push_back(TransactionJson(*t));
  }
  return out;
}

}  // namespace

int RunLedgerCommand(const std::vector<std::string>& args) {
  // Exit status 2 for a wrong command line, 1 when the book cannot be read.
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
    std::fprintf(stderr, "usage: quillo-book ledger BOOK\n");
    return 2;
  }
  try {
    LedgerSession session(args[0]);
    // Json keeps insertion order, so the keys come out as written here: accounts, categories,
    // securities, transactions.
    const Json ledger = {{"accounts", AccountsJson()},
                         {"categories", CategoriesJson()},
                         {"securities", SecuritiesJson()},
                         {"transactions", TransactionsJson()}};
    // One compact line; non-ASCII text stays UTF-8, and invalid UTF-8 is replaced with U+FFFD
    // instead of throwing.
    std::printf("%s\n", ledger.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quillo-book ledger: %s: %s\n", args[0].c_str(), error.what());
    return 1;
  }
}

}  // namespace quillo::book_tool
