#pragma once

#include <optional>

#include "ledger_json.h"

namespace quillo::book_tool {

// References of ledger-apply: a number is an ID, a text a name. BadLine when
// nothing in the book answers it. Nothing when the field is absent.
//  - account: its name;
//  - category: "parent/child", or the name of a top-level category (or of a
//    subcategory whose name is unique);
//  - security: its name or its code.
std::optional<int> AccountRef(const Json& line, const char* name);
std::optional<int> CategoryRef(const Json& line, const char* name);
std::optional<int> SecurityRef(const Json& line, const char* name);

}  // namespace quillo::book_tool
