/*
 * Opens and manages the book's database through Jet-style connection strings. The strings are
 * parsed here and, once the workgroup file is checked, handed to the engine by data source alone.
 * TDBConnect keeps the book path, an optional workgroup override and one engine database, and
 * offers transactions, savepoints and compaction on it. Free functions build connection strings,
 * test for tables and columns, and manage linked tables. SetDatabase must name an existing file
 * before Open, and the existence tests and link helpers need an open engine.
 */
#include "book/db_connect.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "book/engine/database.h"
#include "book/engine_error.h"
#include "book/settings.h"
#include "platform/case_fold.h"
#include "platform/path_helpers.h"
#include "platform/paths.h"
#include "platform/text_helpers.h"

namespace quillo {

namespace {

constexpr const char* kProvider = "Provider=Microsoft.Jet.OLEDB.4.0;";
constexpr const char* kNoDatabase = "数据库不存在！";
constexpr const char* kReinstall = "请重新安装软件！";

struct ConnectionParts {
  std::string provider;
  std::string data_source;
  std::string system_database;
  std::string user;
  std::string password;
};

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

// "Key=Value;Key=Value": keys ignore letter case; a value may not hold ';'.
ConnectionParts ParseConnectionString(const std::string& text) {
  ConnectionParts parts;
  size_t pos = 0;
  // pos ends one past the last ';', so a text without a trailing ';' still yields its last item.
  // Empty items, such as the one after a final ';', are skipped.
  while (pos <= text.size()) {
    size_t end = text.find(';', pos);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(pos, end - pos);
    pos = end + 1;
    if (Trimmed(item).empty()) continue;
    const size_t eq = item.find('=');
    if (eq == std::string::npos)
      throw EngineError("Format of the initialization string does not conform: '" + item + "'.");
    // Keys are trimmed and matched in any letter case. Values keep their spaces, except Provider,
    // and keys not listed here are ignored.
    const std::string key = Trimmed(item.substr(0, eq));
    const std::string value = item.substr(eq + 1);
    if (SameText(key, "Provider")) {
      parts.provider = Trimmed(value);
    } else if (SameText(key, "Data Source")) {
      parts.data_source = value;
    } else if (SameText(key, "Jet OLEDB:System Database")) {
      parts.system_database = value;
    } else if (SameText(key, "User ID")) {
      parts.user = value;
    } else if (SameText(key, "Password")) {
      parts.password = value;
    }
  }
  if (!SameText(parts.provider, "Microsoft.Jet.OLEDB.4.0"))
    throw EngineError("Provider cannot be found: '" + parts.provider + "'.");
  if (parts.data_source.empty()) throw EngineError("No Data Source is given.");
  return parts;
}

std::string ConnectionStringWith(const std::string& path, const std::string& workgroup) {
  // User and password come from stored encoded constants rather than from settings; this form is
  // used only when a workgroup override is set.
  return std::string(kProvider) + "Password=" + Base64Decode(kWorkgroupPasswordBase64) +
         ";User ID=" + Base64Decode(kWorkgroupUserBase64) + ";" + "Data Source=" + path + ";" +
         "Jet OLEDB:System Database=" + workgroup;
}

std::unique_ptr<engine::Database> OpenByConnectionString(const std::string& connection_string) {
  const ConnectionParts parts = ParseConnectionString(connection_string);
  // Only the workgroup file is checked and only the data source is opened; the parsed user and
  // password are not passed on.
  if (!parts.system_database.empty() && !FileExists(parts.system_database)) {
    throw EngineError(
        "Cannot start your application. The workgroup information file is missing or opened "
        "exclusively by another user.");
  }
  return engine::Database::Open(parts.data_source);
}

}  // namespace

TDBConnect::TDBConnect() = default;
TDBConnect::~TDBConnect() = default;

void TDBConnect::SetDatabase(const std::string& path) {
  // A missing file throws before anything changes; an open connection is closed so that the next
  // Open uses the new path.
  if (!FileExists(path)) throw std::runtime_error(kNoDatabase);
  if (Connected()) Close();
  database_ = path;
}

std::string TDBConnect::WorkgroupFile() const {
  // The override wins over the settings; with neither, the result is empty and Open refuses it.
  if (!workgroup_override_.empty()) return workgroup_override_;
  if (TSettings* settings = Settings()) return settings->WorkgroupFileName();
  return "";
}

void TDBConnect::Open() {
  const std::string workgroup = WorkgroupFile();
  if (workgroup.empty() || !FileExists(workgroup)) throw std::runtime_error(kReinstall);
  if (database_.empty() || !FileExists(database_)) throw std::runtime_error(kNoDatabase);
  // Without an override, the string and its credentials come from settings; with one, they come
  // from ConnectionStringWith.
  const std::string cs = workgroup_override_.empty()
                             ? BuildConnectionString(database_, true)
                             : ConnectionStringWith(database_, workgroup_override_);
  OpenConnectionString(cs);
}

void TDBConnect::OpenConnectionString(const std::string& connection_string) {
  // The current database is released first, so a failed open leaves the connection closed.
  Close();
  db_ = OpenByConnectionString(connection_string);
}

void TDBConnect::Close() {
  db_.reset();
}

bool TDBConnect::Connected() const {
  return db_ != nullptr;
}

bool TDBConnect::Compact(Currency version) {
  // Returns false without acting when the book file is missing or the settings report JRO as
  // unavailable; otherwise the connection is closed and stays closed afterwards.
  if (!FileExists(database_)) return false;
  if (TSettings* settings = Settings(); settings && !settings->JROAvailable()) return false;
  Close();
  const std::string temp = GetTempDirectory() + "~$TMP_DB.$$$";
  std::error_code ec;
  // A leftover temp file is removed first because CompactDatabaseFile refuses an existing
  // destination.
  std::filesystem::remove(temp, ec);
  // Credentials go into the source string only for versions above Currency::FromRaw(40000);
  // otherwise only provider and data source are written.
  const bool credentials = version > Currency::FromRaw(40000);
  std::string source;
  if (workgroup_override_.empty()) {
    source = BuildConnectionString(database_, credentials);
  } else {
    source = credentials ? ConnectionStringWith(database_, workgroup_override_)
                         : std::string(kProvider) + "Data Source=" + database_;
  }
  last_compact_source_ = source;
  CompactDatabaseFile(source, temp);
  // The compacted copy replaces the book in one rename, so that no moment
  // exists without a book file.
  const std::string beside = database_ + ".compacting";
  // If the copy or the rename fails, the book file is left as it was, both temporary files are
  // removed and the error is thrown.
  std::filesystem::copy_file(temp, beside, std::filesystem::copy_options::overwrite_existing, ec);
  if (!ec) std::filesystem::rename(beside, database_, ec);
  std::error_code ignored;
  std::filesystem::remove(beside, ignored);
  std::filesystem::remove(temp, ignored);
  if (ec) throw EngineError("Cannot replace '" + database_ + "': " + ec.message());
  return true;
}

bool TDBConnect::BeginTrans() {
  // Returns false when closed or when a transaction is already open; TBookUpgrade::Step treats
  // that as not owning the transaction.
  if (!db_ || db_->InTransaction()) return false;
  db_->Begin();
  return true;
}

bool TDBConnect::CommitTrans() {
  if (!db_ || !db_->InTransaction()) return false;
  db_->Commit();
  return true;
}

bool TDBConnect::RollbackTrans() {
  if (!db_ || !db_->InTransaction()) return false;
  db_->Rollback();
  db_->InvalidateSchema();  // a rolled-back statement may have changed it
  return true;
}

bool TDBConnect::InTransaction() const {
  return db_ && db_->InTransaction();
}

bool TDBConnect::Savepoint(const std::string& name) {
  // Savepoint commands run as native statements with the name quoted, and return false only when
  // no database is open.
  if (!db_) return false;
  db_->ExecNative("SAVEPOINT " + engine::QuoteName(name));
  return true;
}

bool TDBConnect::ReleaseSavepoint(const std::string& name) {
  if (!db_) return false;
  db_->ExecNative("RELEASE " + engine::QuoteName(name));
  return true;
}

bool TDBConnect::RollbackToSavepoint(const std::string& name) {
  if (!db_) return false;
  db_->ExecNative("ROLLBACK TO " + engine::QuoteName(name));
  db_->InvalidateSchema();
  return true;
}

std::string BuildConnectionString(const std::string& path, bool with_credentials) {
  TSettings* settings = Settings();
  // Without settings, or when credentials are not wanted, only the provider and data source are
  // written.
  if (with_credentials && settings) {
    return std::string(kProvider) + "Password=" + settings->WorkgroupPassword() +
           ";User ID=" + settings->WorkgroupUserName() + ";" + "Data Source=" + path + ";" +
           "Jet OLEDB:System Database=" + settings->WorkgroupFileName();
  }
  return std::string(kProvider) + "Data Source=" + path;
}

TDBConnect**& CurrentConnection() {
  // Holds a pointer to a variable that in turn holds the current connection;
  // CurrentConnectionValue gives null while it is unset.
  static TDBConnect** variable = nullptr;
  return variable;
}

TDBConnect* CurrentConnectionValue() {
  TDBConnect** variable = CurrentConnection();
  return variable ? *variable : nullptr;
}

bool TableExists(TDBConnect* connect, const std::string& table, std::vector<std::string>* list) {
  // A null list gives false. Otherwise the list is filled with every local table name, and the
  // table is matched in any letter case.
  if (!list) return false;
  list->clear();
  if (!connect || !connect->Engine()) return false;
  *list = connect->Engine()->LocalTableNames();
  for (const std::string& name : *list) {
    if (SameText(name, table)) return true;
  }
  return false;
}

bool FieldExists(TDBConnect* connect, const std::string& table, const std::string& column,
                 std::vector<std::string>* list) {
  if (!list) return false;
  list->clear();
  if (!connect || !connect->Engine()) return false;
  // A missing table gives false with an empty list; otherwise the list holds every column of the
  // table, even after a match.
  const engine::TableInfo* info = connect->Engine()->FindTable(table);
  if (!info) return false;
  bool found = false;
  for (const engine::ColumnInfo& c : info->columns) {
    list->push_back(c.name);
    found = found || SameText(c.name, column);
  }
  return found;
}

void CreateEmptyDatabase(const std::string& path) {
  // The returned database object is dropped at once.
  engine::Database::Open(path, true);
}

static engine::Database& OpenEngine(TDBConnect& connect) {
  // The link and column helpers throw on a closed connection instead of returning false.
  if (!connect.Engine()) throw EngineError("Operation is not allowed when the object is closed.");
  return *connect.Engine();
}

std::vector<std::string> LinkedTables(TDBConnect& connect) {
  std::vector<std::string> names;
  for (const auto& [name, file] : OpenEngine(connect).Links()) names.push_back(name);
  return names;
}

void DeleteLinkedTables(TDBConnect& connect) {
  OpenEngine(connect).DeleteLinks();
}

void LinkTable(TDBConnect& connect, const std::string& source_file, const std::string& table) {
  OpenEngine(connect).Link(source_file, table);
}

bool AddTextColumn(TDBConnect& connect, const std::string& table, const std::string& column,
                   int size) {
  return OpenEngine(connect).AddTextColumn(table, column, size);
}

void CompactDatabaseFile(const std::string& source_connection_string,
                         const std::string& dest_path) {
  // The destination must not exist. The source is opened from its connection string as a normal
  // open would be, then vacuumed into the new file.
  if (FileExists(dest_path)) throw EngineError("The file '" + dest_path + "' already exists.");
  std::unique_ptr<engine::Database> source = OpenByConnectionString(source_connection_string);
  source->VacuumInto(dest_path);
}

}  // namespace quillo
