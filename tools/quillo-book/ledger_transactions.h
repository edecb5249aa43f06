#pragma once

#include "ledger/transactions/std_transaction.h"
#include "ledger_json.h"

namespace quillo::book_tool {

// A loaded transaction as the ledger command prints it.
Json TransactionJson(TStdTransaction& trans);

// Applies one ledger-apply line of kind "transaction" (op "add", "change"
// or "delete") through the transaction objects; the transaction's ID.
// BadLine when the line is wrong or the object refuses it.
int ApplyTransaction(const std::string& op, const Json& line);

}  // namespace quillo::book_tool
