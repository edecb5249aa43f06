/*
 * Builds new database files: a book of a given version, the public database and the workgroup
 * file. Each starts as an empty file, and its statements run in one transaction; any failure
 * removes the file and rethrows. LinkPublicTables replaces an open book's links with links to the
 * public tables.
 */
#include "book/book_files.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "book/book_template.h"
#include "book/engine_error.h"
#include "book/lf_query.h"
#include "book/settings.h"
#include "platform/paths.h"
#include "platform/text_helpers.h"

namespace quillo {
namespace {

// Creates `path` and runs `statements` on it inside one transaction. Any
// failure removes the new file, so that a half-built database never remains.
void BuildDatabase(const std::string& path, const std::vector<std::string>& statements) {
  // The existence check comes before the try block, so an existing file is refused without being
  // removed.
  if (FileExists(path)) throw EngineError("文件已存在：" + path);
  CreateEmptyDatabase(path);
  try {
    TDBConnect connect;
    connect.OpenConnectionString(PlainConnectionString(path));
    TBaseQuery query;
    query.SetConnection(&connect);
    if (!connect.BeginTrans()) throw EngineError("cannot start a transaction on " + path);
    for (const std::string& sql : statements) {
      try {
        query.DataSet()->Execute(sql);
      } catch (const EngineError& error) {
        // The failing statement is appended in brackets, so the message shows which one broke.
        throw EngineError(std::string(error.what()) + " [" + sql + "]");
      }
    }
    if (!connect.CommitTrans()) throw EngineError("cannot commit the new database " + path);
    query.SetConnection(nullptr);
    connect.Close();
  } catch (...) {
    // The remove's result is ignored; the original exception propagates.
    std::remove(path.c_str());
    throw;
  }
}

}  // namespace

std::string PlainConnectionString(const std::string& path) {
  return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path;
}

void CreateBookFile(const std::string& path, const std::string& version) {
  std::vector<std::string> statements = BookTableStatements(version);
  // Order: tables, then preset rows, then the rows an older version's books carry.
  for (auto& sql : BookPresetStatements(version)) statements.push_back(std::move(sql));
  for (auto& sql : OldBookSampleStatements(version)) statements.push_back(std::move(sql));
  BuildDatabase(path, statements);
}

void CreatePublicDatabaseFile(const std::string& path) {
  BuildDatabase(path, PublicDatabaseStatements());
}

void CreateWorkgroupFile(const std::string& path) {
  // The workgroup holds its one user; the password is never stored in clear.
  const std::string user = Base64Decode(kWorkgroupUserBase64);
  // DoubleQuotes prepares the decoded name for the double-quoted literal.
  BuildDatabase(path, {"create table Users(Name text(20), CONSTRAINT UsersCSTR PRIMARY KEY(Name))",
                       "insert into Users(Name) values(\"" + DoubleQuotes(user) + "\")"});
}

void LinkPublicTables(TDBConnect& connect, const std::string& public_path) {
  // Every existing link goes before the public tables are linked, in LinkedTableNames order.
  DeleteLinkedTables(connect);
  for (const std::string& table : LinkedTableNames()) LinkTable(connect, public_path, table);
}

}  // namespace quillo
