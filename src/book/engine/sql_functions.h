#pragma once

struct sqlite3;
struct sqlite3_value;

#include "book/db_value.h"

namespace quillo::engine {

// Registers on a connection what the translated statements use: the text
// collation that ignores letter case (all of Unicode), like() with the same
// folding, the exact sum, '+' that joins texts, the value conversion of
// every write (jetval) and the dialect's functions. Returns a SQLite code.
int RegisterSqlFunctions(sqlite3* db);

DbValue ValueFromSqlite(sqlite3_value* value);

// Case-ignoring comparison of two UTF-8 texts, as the collation does it.
int CompareNoCase(const char* a, int a_len, const char* b, int b_len);

// '%' any run, '_' one character; letter case ignored.
bool JetLike(const std::string& pattern, const std::string& text);

}  // namespace quillo::engine
