#pragma once

#include <cstdint>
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

class CachedStatement;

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
  // A prepared statement kept by the connection for the next use of the same
  // text (the engine's writes run the same few texts once per row). The
  // statement is reset when the returned object goes; all are dropped when
  // the schema changes.
  CachedStatement Cached(const std::string& sql);
  [[noreturn]] void Fail(const std::string& context) const;

  const TableInfo* FindTable(const std::string& name) const override;
  // The book's own tables and views (no system, catalogue or linked tables).
  std::vector<std::string> LocalTableNames() const;
  void InvalidateSchema();
  // Changes whenever the schema is invalidated; never the same for two
  // connections, so that what a caller worked out from one schema (table and
  // column objects, statement texts) is known stale when it differs.
  std::uint64_t SchemaGeneration() const { return generation_; }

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
  Database(sqlite3* db, std::string path);
  void LoadSchema() const;
  void AttachLinks();
  TableInfo ReadTable(const std::string& schema, const std::string& name) const;

  struct StatementSlot;
  friend class CachedStatement;

  sqlite3* db_ = nullptr;
  std::string path_;
  std::uint64_t generation_ = 0;
  std::unordered_map<std::string, std::shared_ptr<StatementSlot>> statements_;
  mutable bool schema_loaded_ = false;
  mutable std::map<std::string, TableInfo> tables_;  // folded name → table
  std::unordered_map<std::string, std::shared_ptr<const Translation>> translations_;
  std::map<std::string, std::string> attached_;  // database file → schema name
  int next_attach_ = 1;
};

// One use of a statement of the connection's cache: bind, step, then let it
// go, which resets it and clears its bindings for the next use. A text that is
// in use already (a nested use) gets a statement of its own for the time.
class CachedStatement {
 public:
  ~CachedStatement();
  CachedStatement(CachedStatement&& other) noexcept = default;
  CachedStatement& operator=(CachedStatement&&) = delete;
  CachedStatement(const CachedStatement&) = delete;
  CachedStatement& operator=(const CachedStatement&) = delete;

  sqlite3_stmt* get() const;

 private:
  friend class Database;
  explicit CachedStatement(std::shared_ptr<Database::StatementSlot> slot)
      : slot_(std::move(slot)) {}
  std::shared_ptr<Database::StatementSlot> slot_;
};

inline constexpr const char* kLinkCatalogue = "__quillo_links";

// Whether another connection (of this or another program) holds a write lock
// on the database file `path`, so that no write can start within `wait_ms`.
// Writes nothing; a file that is no database is not locked.
bool WriteLockedByAnother(const std::string& path, int wait_ms);

}  // namespace quillo::engine
