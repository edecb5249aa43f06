#pragma once

#include <string>
#include <string_view>

#include "book/engine/jet_type.h"
#include "book/engine/schema_info.h"

namespace quillo::engine {

enum class StatementKind {
  kSelect,
  kInsert,
  kUpdate,
  kDelete,
  kCreateTable,
  kDropTable,
  kAddColumn,
  kAlterColumn,  // carried out by the engine (a table rebuild), not by `sql`
  kDropColumn,
};

// A statement of the desktop SQL dialect in SQLite's terms.
struct Translation {
  StatementKind kind = StatementKind::kSelect;
  std::string sql;  // the SQLite statement (empty for kAlterColumn)
  bool changes_schema = false;
  // A select over one base table: its name, and the row id appended as the
  // last result column (named kRowIdColumn) so that a row set can write
  // edited rows through.
  std::string base_table;
  bool has_row_id = false;
  // kAlterColumn: the table, the column and its new type.
  std::string table;
  std::string column;
  JetType new_type;
};

inline constexpr const char* kRowIdColumn = "__quillo_rowid";
// The collation that compares text with letter case ignored, all of Unicode.
inline constexpr const char* kNoCaseCollation = "JETNOCASE";

// Translates one statement. Returns false with `error` set when the statement
// is not one the dialect's grammar (as far as the book uses it) accepts; a
// statement is never run with another meaning.
bool TranslateJet(std::string_view jet_sql, const SchemaLookup& schema, Translation* out,
                  std::string* error);

// A name quoted for SQLite ("name", inner quotes doubled).
std::string QuoteName(const std::string& name);
// A text quoted as a SQLite string literal.
std::string QuoteText(const std::string& text);

}  // namespace quillo::engine
