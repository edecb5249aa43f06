#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/bc_object.h"
#include "platform/currency.h"

namespace quillo {

namespace engine {
class Database;
}

// One open database connection to a book, with the path of its book.
// Closed when created. The book, the public database "lflink.mdb" and the
// workgroup file "lf.mdw" are SQLite files driven through the book engine,
// which accepts statement texts in the desktop program's SQL dialect.
class TDBConnect : public TbcObject {
 public:
  TDBConnect();
  ~TDBConnect() override;
  TDBConnect(const TDBConnect&) = delete;
  TDBConnect& operator=(const TDBConnect&) = delete;

  // Raises std::runtime_error "数据库不存在！" when no file exists at `path`;
  // otherwise closes the connection when open and remembers the path.
  void SetDatabase(const std::string& path);
  const std::string& DatabaseName() const { return database_; }

  // Opens the remembered book with the connection string of
  // BuildConnectionString(DatabaseName(), true). Raises std::runtime_error
  // "请重新安装软件！" when the workgroup file is missing and "数据库不存在！"
  // when the book is missing; an engine failure (damaged or non-database file)
  // raises EngineError.
  void Open();
  // Opens by an explicit connection string ("Provider=...;Data Source=...;
  // Jet OLEDB:System Database=...;User ID=...;Password=..."). A named system
  // database must exist. Raises EngineError on failure.
  void OpenConnectionString(const std::string& connection_string);
  void Close();
  bool Connected() const;

  // The workgroup file that Open checks and names in its connection string,
  // in place of the settings' one (tools and tests that have no settings
  // object). Empty: the settings' WorkgroupFileName.
  void SetWorkgroupFile(const std::string& path) { workgroup_override_ = path; }
  std::string WorkgroupFile() const;

  // Compacts the remembered book in place through "~$TMP_DB.$$$" in the
  // temporary folder. False without action when the book file is missing or
  // compaction is not available; engine errors propagate as EngineError and
  // leave the connection closed. A version of 4.0 or less opens the source
  // without the workgroup credentials.
  bool Compact(Currency version);
  // The source connection string the last Compact used (for inspection).
  const std::string& LastCompactSource() const { return last_compact_source_; }

  // A whole sync run works inside one transaction. False when the engine
  // refuses (no connection, already in / not in a transaction).
  bool BeginTrans();
  bool CommitTrans();
  bool RollbackTrans();
  bool InTransaction() const;
  // Named savepoints inside (or outside) a transaction: a ledger save or
  // delete is all or nothing.
  bool Savepoint(const std::string& name);
  bool ReleaseSavepoint(const std::string& name);
  bool RollbackToSavepoint(const std::string& name);

  // The engine behind the open connection; nullptr when closed.
  engine::Database* Engine() const { return db_.get(); }

 private:
  std::string database_;
  std::string workgroup_override_;
  std::string last_compact_source_;
  std::unique_ptr<engine::Database> db_;
};

// "Provider=Microsoft.Jet.OLEDB.4.0;Password=<pw>;User ID=<user>;Data Source=<path>;
// Jet OLEDB:System Database=<workgroup>" when `with_credentials` is set and the
// process-wide settings object exists; otherwise
// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>".
std::string BuildConnectionString(const std::string& path, bool with_credentials);

// The process-wide reference to the variable that holds the current book's
// connection (not to the connection itself): whoever owns the current
// connection points it at its own variable; a query reads *CurrentConnection()
// once, when it is created. nullptr when no variable is current.
TDBConnect**& CurrentConnection();
// What the current variable holds now; nullptr when none.
TDBConnect* CurrentConnectionValue();

// Fills `list` (cleared first) with the names of the book's tables and views,
// system tables, the engine's own catalogue and linked tables left out, and
// answers whether `table` is among them, letter case ignored. False when no
// list is given or the connection is closed.
bool TableExists(TDBConnect* connect, const std::string& table, std::vector<std::string>* list);
// Fills `list` (cleared first) with the column names of `table` and answers
// whether `column` is among them, letter case ignored. False when no list is
// given or the connection is closed.
bool FieldExists(TDBConnect* connect, const std::string& table, const std::string& column,
                 std::vector<std::string>* list);

// --- Engine operations ---------------------------------------------------

// Creates a new empty database file (what a blank book, "lflink.mdb" and the
// workgroup file "lf.mdw" start from). Raises EngineError when the file exists
// or cannot be created.
void CreateEmptyDatabase(const std::string& path);

// The names of the book's linked tables (as they were linked).
std::vector<std::string> LinkedTables(TDBConnect& connect);
// Deletes every linked table of the open book (the links only; the other
// file keeps its tables). Raises EngineError on failure.
void DeleteLinkedTables(TDBConnect& connect);
// Links table `table` of the database file `source_file` into the open book
// under the same name: reads and writes of that name reach the other file.
// Raises EngineError when the file or its table is missing or the book
// already has a table of that name.
void LinkTable(TDBConnect& connect, const std::string& source_file, const std::string& table);

// Adds a nullable text column of `size` characters (empty text allowed) to
// `table`. Raises EngineError on failure; nothing happens when the table does
// not exist (returns false then).
bool AddTextColumn(TDBConnect& connect, const std::string& table, const std::string& column,
                   int size);

// Writes a compacted copy of the database `source_connection_string` names to
// `dest_path` (which must not exist). Raises EngineError on failure.
void CompactDatabaseFile(const std::string& source_connection_string, const std::string& dest_path);

}  // namespace quillo
