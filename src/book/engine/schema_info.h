#pragma once

#include <string>
#include <vector>

#include "book/engine/jet_type.h"

namespace quillo::engine {

struct ColumnInfo {
  std::string name;
  std::string folded;  // the name with letter case folded, for lookups
  JetType type;
  std::string declared;  // the SQLite declared type
  bool primary_key = false;
};

// A table (or view) the translator can name: where it lives and its columns.
struct TableInfo {
  std::string name;
  std::string schema = "main";  // "main", or the attached file of a linked table
  bool is_view = false;
  bool is_link = false;
  bool autoincrement = false;
  std::vector<ColumnInfo> columns;

  // The first column of that name, letter case ignored; nullptr when none.
  const ColumnInfo* FindColumn(const std::string& column) const;
};

// What the translator needs to know of a book's tables.
// `text` with letter case folded: ASCII quickly, the rest through the
// Unicode folding.
std::string FoldName(const std::string& text);

class SchemaLookup {
 public:
  virtual ~SchemaLookup() = default;
  // nullptr when the book has no table or view of that name (case ignored).
  virtual const TableInfo* FindTable(const std::string& name) const = 0;
};

}  // namespace quillo::engine
