#pragma once

#include <string>

#include "ledger_json.h"

namespace quillo::book_tool {

// The master data as the ledger command prints it, read through the ledger
// objects: every account, category and security of the book in ID order.
Json AccountsJson();
Json CategoriesJson();
Json SecuritiesJson();

// One ledger-apply line of kind "account", "category" or "security" (op
// "add", "change" or "delete"), through the objects' Save and Delete; the
// object's ID. BadLine when the line is wrong or the object refuses it.
int ApplyAccount(const std::string& op, const Json& line);
int ApplyCategory(const std::string& op, const Json& line);
int ApplySecurity(const std::string& op, const Json& line);

}  // namespace quillo::book_tool
