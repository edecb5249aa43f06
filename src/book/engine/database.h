#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "book/engine/jet_translator.h"
#include "book/engine/schema_info.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quillo::engine {

// One open book file: a SQLite connection with the dialect's functions, the
// schema as the translator sees it, a cache of translations by statement
// text, and the book's linked tables attached. Every failure raises
// EngineError with the engine's message.
class Database : public SchemaLookup {
 public:
  // Opens an existing database file (`create`: a new one, which must not
  // exist). A file that is not a database raises EngineError.
  static std::unique_ptr<Database> Open(const std::string& path, bool create = false);
  ~Database() override;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* Handle() const { return db_; }
  const std::string& Path() const { return path_; }

  // The statement in SQLite's terms (cached by text).
  std::shared_ptr<const Translation> Translate(const std::string& jet_sql);
  // Runs a statement that returns no rows.
  void Execute(const std::string& jet_sql);
  // Rows changed by the last statement.
  int Changes() const;

  // Statements of the engine itself (SQLite's dialect).
  void ExecNative(const std::string& sql);
  // A prepared statement the caller finalizes.
  sqlite3_stmt* PrepareNative(const std::string& sql);
  [[noreturn]] void Fail(const std::string& context) const;

  const TableInfo* FindTable(const std::string& name) const override;
  // The book's own tables and views (no system, catalogue or linked tables).
  std::vector<std::string> LocalTableNames() const;
  void InvalidateSchema();

  // Linked tables: name → database file.
  std::vector<std::pair<std::string, std::string>> Links() const;
  void DeleteLinks();
  void Link(const std::string& file, const std::string& table);

  // ALTER COLUMN: rebuilds the table with the column's new type, converting
  // every value as a write would; the table's key sequence carries over.
  void AlterColumn(const std::string& table, const std::string& column, const JetType& type);
  // Adds a nullable text column; false when the table does not exist.
  bool AddTextColumn(const std::string& table, const std::string& column, int size);

  void Begin();
  void Commit();
  void Rollback();
  bool InTransaction() const;

  // A compacted copy of the whole file at `dest`.
  void VacuumInto(const std::string& dest);

 private:
  explicit Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  void LoadSchema() const;
  void AttachLinks();
  TableInfo ReadTable(const std::string& schema, const std::string& name) const;

  sqlite3* db_ = nullptr;
  std::string path_;
  mutable bool schema_loaded_ = false;
  mutable std::map<std::string, TableInfo> tables_;  // folded name → table
  std::unordered_map<std::string, std::shared_ptr<const Translation>> translations_;
  std::map<std::string, std::string> attached_;  // database file → schema name
  int next_attach_ = 1;
};

inline constexpr const char* kLinkCatalogue = "__quillo_links";

}  // namespace quillo::engine
