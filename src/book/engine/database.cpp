/*
 * Wraps one SQLite connection as the book engine. Open checks the file, registers SQL functions,
 * turns off double-quoted literals, proves the schema readable and attaches the files of linked
 * tables. Statements in the desktop dialect are translated once and cached by their text, and
 * prepared statements are cached and lent out through shared slots. The table catalogue tables_ is
 * filled lazily. Every schema change goes through InvalidateSchema, which empties the catalogue
 * and both caches and draws a new generation number. Links are rows of a catalogue table in main;
 * each linked file is attached under its own "linkN" schema.
 */
#include "book/engine/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <optional>

#include "book/engine/sql_functions.h"
#include "book/engine_error.h"
#include "platform/case_fold.h"
#include "platform/paths.h"

namespace quillo::engine {

namespace {

// Finalizes a statement when it goes out of scope.
class Statement {
 public:
  // Owns the prepared statement; sqlite3_finalize on a null pointer does nothing, so a failed
  // prepare can still be wrapped.
  explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
};

// SQLite returns a null pointer for a NULL column, which is mapped to "", so NULL and empty text
// read the same here.
std::string ColumnText(sqlite3_stmt* stmt, int i) {
  const unsigned char* t = sqlite3_column_text(stmt, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}

// On reaching this size the whole translation cache is cleared, not just one entry.
constexpr size_t kMaxCachedTranslations = 8192;
// Enough for the write statements of every row set a run keeps open.
constexpr size_t kMaxCachedStatements = 256;

// Schema generations of every connection of the process come from one count,
// so that a new connection never repeats an old one's.
std::uint64_t NextGeneration() {
  // Atomic so that connections opened on different threads still draw distinct numbers; the first
  // value is 1.
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

}  // namespace

// A statement of the cache and whether a CachedStatement holds it now.
struct Database::StatementSlot {
  // The slot finalizes its statement when the last shared_ptr goes, whether the cache map or a
  // CachedStatement held it last.
  explicit StatementSlot(sqlite3_stmt* s) : stmt(s) {}
  ~StatementSlot() { sqlite3_finalize(stmt); }
  StatementSlot(const StatementSlot&) = delete;
  StatementSlot& operator=(const StatementSlot&) = delete;
  sqlite3_stmt* stmt;
  bool in_use = false;
};

// Resets the statement and clears its bindings so the next borrower starts before the first row
// with every parameter NULL, then marks the slot free.
CachedStatement::~CachedStatement() {
  if (!slot_) return;
  sqlite3_reset(slot_->stmt);
  sqlite3_clear_bindings(slot_->stmt);
  slot_->in_use = false;
}

sqlite3_stmt* CachedStatement::get() const {
  return slot_->stmt;
}

// Pure ASCII folds by lowering A–Z in place ("Ledger" → "ledger"); at the first byte ≥ 0x80 the
// whole original text goes to FoldCase instead.
std::string FoldName(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) return FoldCase(text);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// A linear search over folded names, so "AMOUNT" finds a column named "Amount"; nullptr when none
// matches.
const ColumnInfo* TableInfo::FindColumn(const std::string& column) const {
  const std::string key = FoldName(column);
  for (const ColumnInfo& c : columns) {
    if (c.folded == key) return &c;
  }
  return nullptr;
}

// With `create` the file must be absent; without it, the file must be present. Either mismatch
// throws before SQLite is touched.
std::unique_ptr<Database> Database::Open(const std::string& path, bool create) {
  if (create && FileExists(path)) throw EngineError("The file '" + path + "' already exists.");
  if (!create && !FileExists(path)) throw EngineError("Could not find file '" + path + "'.");
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) |
                    SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still allocate a handle that carries the message; without one, the result
    // code's text is used. The handle is closed either way.
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw EngineError("Cannot open database '" + path + "': " + msg);
  }
  std::unique_ptr<Database> result(new Database(db, path));
  // Fail throws, and the unique_ptr then destroys the Database, which closes the connection.
  if (RegisterSqlFunctions(db) != SQLITE_OK) result->Fail("Cannot set up the engine");
  sqlite3_extended_result_codes(db, 1);
  // A double-quoted name that names no column must be an error, as it is in
  // the desktop engine, not silently become a text literal: the translator
  // emits every text literal single-quoted.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  // Another connection to the same file (a compaction's second one, the
  // public database opened on its own) may hold a lock for a moment.
  sqlite3_busy_timeout(db, 3000);
  // Reading the schema proves the file is a database (and not damaged).
  try {
    result->ExecNative("PRAGMA foreign_keys=OFF");
    if (create) {
      // A new file is written at once, so that it exists as a database.
      result->ExecNative("PRAGMA user_version=1");
    }
    // While attached_ is still empty, this load sees only main's tables; AttachLinks then
    // invalidates the catalogue so that the next lookup also reads the linked ones.
    result->LoadSchema();
    result->AttachLinks();
  } catch (const EngineError& e) {
    // Any setup failure is rethrown with the path prepended; `result` unwinds and closes the
    // connection.
    throw EngineError("Cannot open database '" + path + "': " + e.what());
  }
  return result;
}

Database::Database(sqlite3* db, std::string path)
    : db_(db), path_(std::move(path)), generation_(NextGeneration()) {}

Database::~Database() {
  // Statements still lent out keep their slots alive; sqlite3_close_v2 then defers the real close
  // until those are finalized.
  statements_.clear();  // finalized first, so that the connection closes at once
  sqlite3_close_v2(db_);
}

// Always throws; sqlite3_errmsg reports the latest failure on this connection.
void Database::Fail(const std::string& context) const {
  throw EngineError(context + ": " + sqlite3_errmsg(db_));
}

// sqlite3_exec runs each semicolon-separated statement in turn, so one call can carry several
// statements. The message exec allocates is preferred and freed.
void Database::ExecNative(const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errmsg(db_);
    sqlite3_free(err);
    throw EngineError(msg);
  }
}

// Only the first statement is compiled; the tail is ignored. Text holding only whitespace or
// comments compiles to a null statement with SQLITE_OK, which is turned into an error here.
sqlite3_stmt* Database::PrepareNative(const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(stmt);
    throw EngineError(sqlite3_errmsg(db_));
  }
  if (!stmt) throw EngineError("Empty statement.");
  return stmt;
}

// A free cached statement is lent out. If the same text is already lent (for example, two open row
// sets writing one table), a fresh uncached statement is prepared and dies with its holder. On a
// miss with a full cache, the map is cleared first.
CachedStatement Database::Cached(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) {
    if (it->second->in_use)
      return CachedStatement(std::make_shared<StatementSlot>(PrepareNative(sql)));
    it->second->in_use = true;
    return CachedStatement(it->second);
  }
  auto slot = std::make_shared<StatementSlot>(PrepareNative(sql));
  if (statements_.size() >= kMaxCachedStatements) {
    // Statements in use stay alive through their holders' shared slots.
    statements_.clear();
  }
  statements_.emplace(sql, slot);
  slot->in_use = true;
  return CachedStatement(std::move(slot));
}

// Rows changed by the latest INSERT, UPDATE or DELETE on this connection.
int Database::Changes() const {
  return sqlite3_changes(db_);
}

// Only successful translations are cached, so failing text is translated again and throws on every
// call.
std::shared_ptr<const Translation> Database::Translate(const std::string& jet_sql) {
  auto it = translations_.find(jet_sql);
  if (it != translations_.end()) return it->second;
  auto t = std::make_shared<Translation>();
  std::string error;
  if (!TranslateJet(jet_sql, *this, t.get(), &error)) throw EngineError(error);
  if (translations_.size() >= kMaxCachedTranslations) translations_.clear();
  translations_.emplace(jet_sql, t);
  return t;
}

void Database::Execute(const std::string& jet_sql) {
  std::shared_ptr<const Translation> t = Translate(jet_sql);
  // SQLite has no statement for changing a column's type, so this case is handled by a table
  // rebuild instead.
  if (t->kind == StatementKind::kAlterColumn) {
    AlterColumn(t->table, t->column, t->new_type);
    return;
  }
  // A one-off prepared statement that is stepped to the end, with result rows discarded; the
  // schema is invalidated only after success.
  Statement stmt(PrepareNative(t->sql));
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) throw EngineError(sqlite3_errmsg(db_));
  if (t->changes_schema) InvalidateSchema();
}

// The new generation makes anything recorded under the old number stop matching.
void Database::InvalidateSchema() {
  schema_loaded_ = false;
  tables_.clear();
  translations_.clear();
  statements_.clear();
  generation_ = NextGeneration();
}

// In the table_info rows, column 1 is the name, 2 the declared type and 5 the key position (0 when
// not in the key). An unknown table yields no rows, and callers read the empty column list as
// "missing".
TableInfo Database::ReadTable(const std::string& schema, const std::string& name) const {
  TableInfo info;
  info.name = name;
  info.schema = schema;
  Statement stmt(const_cast<Database*>(this)->PrepareNative(
      "PRAGMA " + QuoteName(schema) + ".table_info(" + QuoteName(name) + ")"));
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
    ColumnInfo c;
    c.name = ColumnText(stmt.get(), 1);
    c.folded = FoldName(c.name);
    c.declared = ColumnText(stmt.get(), 2);
    c.type = TypeFromDeclared(c.declared);
    c.primary_key = sqlite3_column_int(stmt.get(), 5) > 0;
    info.columns.push_back(std::move(c));
  }
  return info;
}

// It is lazy and const but fills tables_: main's tables and views first, then their columns, then
// linked tables over them. AUTOINCREMENT is found by searching the CREATE text.
void Database::LoadSchema() const {
  if (schema_loaded_) return;
  tables_.clear();
  auto* self = const_cast<Database*>(this);
  {
    Statement stmt(self->PrepareNative(
        "SELECT name, type, instr(upper(ifnull(sql, '')), 'AUTOINCREMENT') > 0 FROM "
        "main.sqlite_schema WHERE type IN ('table', 'view') AND substr(name, 1, 7) <> 'sqlite_'"));
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
      const std::string name = ColumnText(stmt.get(), 0);
      if (name == kLinkCatalogue) continue;
      TableInfo info;
      info.name = name;
      info.is_view = ColumnText(stmt.get(), 1) == "view";
      info.autoincrement = sqlite3_column_int(stmt.get(), 2) != 0;
      tables_[FoldName(name)] = std::move(info);
    }
    // A step error ends the load by throwing, and schema_loaded_ stays false.
    if (rc != SQLITE_DONE) self->Fail("Cannot read the database");
  }
  for (auto& [key, info] : tables_) {
    TableInfo read = ReadTable("main", info.name);
    info.columns = std::move(read.columns);
  }
  // A link whose file is attached but lacks the table yields no columns and is skipped. A link
  // named like a local table replaces the local entry under the same folded key.
  for (const auto& [name, file] : Links()) {
    auto at = attached_.find(file);
    if (at == attached_.end()) continue;  // its file is missing: the name stays unknown
    TableInfo info = ReadTable(at->second, name);
    if (info.columns.empty()) continue;
    info.is_link = true;
    tables_[FoldName(name)] = std::move(info);
  }
  schema_loaded_ = true;
}

// The lookup ignores letter case; the pointer stays valid only until the next InvalidateSchema
// clears the map.
const TableInfo* Database::FindTable(const std::string& name) const {
  LoadSchema();
  auto it = tables_.find(FoldName(name));
  return it == tables_.end() ? nullptr : &it->second;
}

std::vector<std::string> Database::LocalTableNames() const {
  LoadSchema();
  std::vector<std::string> names;
  for (const auto& [key, info] : tables_) {
    if (!info.is_link) names.push_back(info.name);
  }
  return names;
}

// Rows come in rowid order, which is link order. When prepare fails (there is no catalogue table
// yet), the result is an empty list rather than an error.
std::vector<std::pair<std::string, std::string>> Database::Links() const {
  std::vector<std::pair<std::string, std::string>> links;
  sqlite3_stmt* raw = nullptr;
  const std::string sql =
      std::string("SELECT name, file FROM main.") + kLinkCatalogue + " ORDER BY rowid";
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return links;  // no catalogue: no links
  }
  Statement stmt(raw);
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
    links.emplace_back(ColumnText(stmt.get(), 0), ColumnText(stmt.get(), 1));
  }
  return links;
}

// Each distinct file is attached once, as link0, link1 and so on. The counter is never reused, so
// names never collide after a detach. A vanished file is skipped.
void Database::AttachLinks() {
  for (const auto& [name, file] : Links()) {
    if (attached_.count(file) || !FileExists(file)) continue;
    const std::string schema = "link" + std::to_string(next_attach_++);
    ExecNative("ATTACH DATABASE " + QuoteText(file) + " AS " + QuoteName(schema));
    attached_[file] = schema;
  }
  InvalidateSchema();
}

void Database::DeleteLinks() {
  // SQLite refuses ATTACH and DETACH inside a transaction, hence the check up front. Only the
  // catalogue and attachments go; the other files' tables are untouched.
  if (InTransaction()) throw EngineError("Links cannot change inside a transaction.");
  ExecNative(std::string("DROP TABLE IF EXISTS main.") + kLinkCatalogue);
  for (const auto& [file, schema] : attached_) ExecNative("DETACH DATABASE " + QuoteName(schema));
  attached_.clear();
  InvalidateSchema();
}

void Database::Link(const std::string& file, const std::string& table) {
  if (InTransaction()) throw EngineError("Links cannot change inside a transaction.");
  if (!FileExists(file)) throw EngineError("Could not find file '" + file + "'.");
  // FindTable includes linked names, so both a local table and an existing link of that name are
  // refused.
  if (const TableInfo* existing = FindTable(table)) {
    throw EngineError("Table '" + existing->name + "' already exists.");
  }
  bool attached_here = false;
  if (!attached_.count(file)) {
    const std::string schema = "link" + std::to_string(next_attach_++);
    ExecNative("ATTACH DATABASE " + QuoteText(file) + " AS " + QuoteName(schema));
    attached_[file] = schema;
    attached_here = true;
  }
  // An empty column list means the table is missing. A file attached just for this call is
  // detached again, leaving attachments as they were.
  const TableInfo info = ReadTable(attached_[file], table);
  if (info.columns.empty()) {
    if (attached_here) {
      ExecNative("DETACH DATABASE " + QuoteName(attached_[file]));
      attached_.erase(file);
    }
    throw EngineError("The table '" + table + "' does not exist in '" + file + "'.");
  }
  // The catalogue table is created on first use; SQLITE_TRANSIENT below makes SQLite copy the
  // bound texts.
  ExecNative(std::string("CREATE TABLE IF NOT EXISTS main.") + kLinkCatalogue +
             " (name TEXT NOT NULL, file TEXT NOT NULL)");
  Statement stmt(PrepareNative(std::string("INSERT INTO main.") + kLinkCatalogue +
                               " (name, file) VALUES (?, ?)"));
  sqlite3_bind_text(stmt.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(stmt.get(), 2, file.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(stmt.get()) != SQLITE_DONE) Fail("Cannot link table");
  InvalidateSchema();
}

// Rebuilds the table: a temp table with the new definition, a row copy that converts the column
// through jetval, then drop, rename, sequence restore and index replay, all inside one savepoint.
void Database::AlterColumn(const std::string& table, const std::string& column,
                           const JetType& type) {
  const TableInfo* found = FindTable(table);
  if (!found || found->is_view || found->is_link)
    throw EngineError("The table '" + table + "' does not exist.");
  const TableInfo info = *found;
  const std::string name = info.name;
  const std::string temp = "__quillo_rebuild";

  // The new definition from the old one: declared types, NOT NULL, defaults,
  // the key, and unique constraints.
  std::vector<std::string> defs;
  std::vector<std::string> keys;
  {
    // In these rows, column 3 is the NOT NULL flag and column 4 the default as written in SQL;
    // only the matching column takes the new type.
    Statement stmt(PrepareNative("PRAGMA main.table_info(" + QuoteName(name) + ")"));
    std::vector<std::pair<int, std::string>> pk;
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
      const std::string col = ColumnText(stmt.get(), 1);
      JetType t = TypeFromDeclared(ColumnText(stmt.get(), 2));
      std::string decl = ColumnText(stmt.get(), 2);
      if (SameText(col, column)) {
        t = type;
        decl = DeclaredType(type);
      }
      std::string def = QuoteName(col) + " " + decl;
      if (t.kind == JetKind::kText || t.kind == JetKind::kMemo)
        def += std::string(" COLLATE ") + kNoCaseCollation;
      if (sqlite3_column_int(stmt.get(), 3)) def += " NOT NULL";
      if (sqlite3_column_type(stmt.get(), 4) != SQLITE_NULL) {
        def += " DEFAULT " + ColumnText(stmt.get(), 4);
      } else if (t.kind == JetKind::kBoolean) {
        def += " DEFAULT 0";  // a yes/no column is never NULL
      }
      const int pk_index = sqlite3_column_int(stmt.get(), 5);
      if (pk_index > 0) pk.emplace_back(pk_index, col);
      defs.push_back(def);
    }
    // Sorting by key position keeps a composite key's order: (2,B),(1,A) gives PRIMARY KEY (A, B).
    std::sort(pk.begin(), pk.end());
    // SQLite accepts AUTOINCREMENT only on an INTEGER PRIMARY KEY column, so the key definition is
    // rewritten whole. A new key type without INTEGER (for example, text) throws.
    if (pk.size() == 1 && info.autoincrement) {
      for (std::string& def : defs) {
        if (def.rfind(QuoteName(pk[0].second) + " ", 0) == 0) {
          if (def.find(" INTEGER") == std::string::npos)
            throw EngineError("The key of a counter table must stay an integer.");
          def = QuoteName(pk[0].second) + " INTEGER PRIMARY KEY AUTOINCREMENT";
        }
      }
    } else if (!pk.empty()) {
      std::string k = "PRIMARY KEY (";
      for (size_t i = 0; i < pk.size(); ++i) k += (i ? ", " : "") + QuoteName(pk[i].second);
      keys.push_back(k + ")");
    }
  }
  std::vector<std::string> indexes;  // CREATE INDEX statements of the table
  {
    Statement stmt(PrepareNative("PRAGMA main.index_list(" + QuoteName(name) + ")"));
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
      const std::string index = ColumnText(stmt.get(), 1);
      const std::string origin = ColumnText(stmt.get(), 3);
      // Origin "u" marks indexes from UNIQUE constraints, rebuilt as constraints. CREATE INDEX
      // ones are replayed from their SQL below; automatic indexes have NULL sql and are left out.
      if (origin != "u") continue;
      Statement cols(PrepareNative("PRAGMA main.index_info(" + QuoteName(index) + ")"));
      std::string k = "UNIQUE (";
      bool first = true;
      while (sqlite3_step(cols.get()) == SQLITE_ROW) {
        k += (first ? "" : ", ") + QuoteName(ColumnText(cols.get(), 2));
        first = false;
      }
      keys.push_back(k + ")");
    }
    Statement sql(PrepareNative(
        "SELECT sql FROM main.sqlite_schema WHERE type = 'index' AND sql IS NOT NULL AND "
        "tbl_name = ?"));
    sqlite3_bind_text(sql.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(sql.get()) == SQLITE_ROW) indexes.push_back(ColumnText(sql.get(), 0));
  }
  std::string create = "CREATE TABLE " + QuoteName(temp) + " (";
  for (size_t i = 0; i < defs.size(); ++i) create += (i ? ", " : "") + defs[i];
  for (const std::string& k : keys) create += ", " + k;
  create += ")";
  std::string cols, values;
  // The column list comes from the loaded catalogue; only the altered column is wrapped in jetval
  // with the new type's code.
  for (size_t i = 0; i < info.columns.size(); ++i) {
    const std::string q = QuoteName(info.columns[i].name);
    cols += (i ? ", " : "") + q;
    values += i ? ", " : "";
    values += SameText(info.columns[i].name, column)
                  ? "jetval(" + q + ", " + std::to_string(TypeCode(type)) + ")"
                  : q;
  }

  // A savepoint works whether or not an outer transaction is open, so a failed rebuild undoes only
  // itself.
  ExecNative("SAVEPOINT quillo_alter_column");
  try {
    std::optional<sqlite3_int64> sequence;
    // The counter is read before the drop, because dropping the table deletes its sqlite_sequence
    // row.
    if (info.autoincrement) {
      Statement seq(PrepareNative("SELECT seq FROM main.sqlite_sequence WHERE name = ?"));
      sqlite3_bind_text(seq.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(seq.get()) == SQLITE_ROW) sequence = sqlite3_column_int64(seq.get(), 0);
    }
    ExecNative(create);
    ExecNative("INSERT INTO " + QuoteName(temp) + " (" + cols + ") SELECT " + values + " FROM " +
               QuoteName(name));
    // The rename runs with legacy behaviour, which leaves views and triggers that name the table
    // as written.
    ExecNative("PRAGMA legacy_alter_table=ON");
    ExecNative("DROP TABLE " + QuoteName(name));
    ExecNative("ALTER TABLE " + QuoteName(temp) + " RENAME TO " + QuoteName(name));
    ExecNative("PRAGMA legacy_alter_table=OFF");
    // max keeps the larger value. When no row was updated, one is inserted: an old seq of 57 makes
    // the next key 58.
    if (sequence) {
      // The key sequence of the old table: keys stay never reused.
      Statement upd(
          PrepareNative("UPDATE main.sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2"));
      sqlite3_bind_int64(upd.get(), 1, *sequence);
      sqlite3_bind_text(upd.get(), 2, name.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(upd.get()) != SQLITE_DONE) Fail("Cannot keep the key sequence");
      if (sqlite3_changes(db_) == 0) {
        Statement ins(
            PrepareNative("INSERT INTO main.sqlite_sequence (name, seq) VALUES (?2, ?1)"));
        sqlite3_bind_int64(ins.get(), 1, *sequence);
        sqlite3_bind_text(ins.get(), 2, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(ins.get()) != SQLITE_DONE) Fail("Cannot keep the key sequence");
      }
    }
    // Dropping the old table removed its indexes; their saved texts name the table by its own
    // name, which is valid again after the rename.
    for (const std::string& index : indexes) ExecNative(index);
    ExecNative("RELEASE quillo_alter_column");
  } catch (const EngineError&) {
    // Errors during cleanup are ignored so that the original EngineError is rethrown; the schema
    // is invalidated because the catalogue may reflect a half-built state.
    sqlite3_exec(db_, "PRAGMA legacy_alter_table=OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "ROLLBACK TO quillo_alter_column; RELEASE quillo_alter_column", nullptr,
                 nullptr, nullptr);
    InvalidateSchema();
    throw;
  }
  InvalidateSchema();
}

// A missing table or a view returns false. Links, sizes outside 1–255 and a name already present
// (ignoring case) throw.
bool Database::AddTextColumn(const std::string& table, const std::string& column, int size) {
  const TableInfo* info = FindTable(table);
  if (!info || info->is_view) return false;
  if (info->is_link) throw EngineError("Cannot modify the design of linked table '" + table + "'.");
  if (size < 1 || size > 255) throw EngineError("The size of a text column is 1 to 255.");
  if (info->FindColumn(column)) throw EngineError("Field '" + column + "' already exists.");
  ExecNative("ALTER TABLE main." + QuoteName(info->name) + " ADD COLUMN " + QuoteName(column) +
             " " + DeclaredType({JetKind::kText, size}) + " COLLATE " + kNoCaseCollation);
  InvalidateSchema();
  return true;
}

void Database::Begin() {
  ExecNative("BEGIN");
}
void Database::Commit() {
  ExecNative("COMMIT");
}
void Database::Rollback() {
  ExecNative("ROLLBACK");
}
// Autocommit is off while BEGIN is open, and also while a SAVEPOINT opened outside a transaction
// is active.
bool Database::InTransaction() const {
  return sqlite3_get_autocommit(db_) == 0;
}

// Uses a separate connection. An open failure reports false (not locked). BEGIN IMMEDIATE waits up
// to wait_ms for the write lock, and the low byte strips extended codes before the comparison.
bool WriteLockedByAnother(const std::string& path, int wait_ms) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, wait_ms);
  // A write lock taken and given back at once: no page is written.
  const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
}

// Writes a compacted copy through this connection, which stays open; SQLite refuses a destination
// that exists and is not empty.
void Database::VacuumInto(const std::string& dest) {
  ExecNative("VACUUM main INTO " + QuoteText(dest));
}

}  // namespace quillo::engine
