#pragma once

#include <memory>
#include <string>
#include <vector>

#include "book/db_connect.h"
#include "book/desktop_install.h"
#include "book/lf_query.h"
#include "book/settings.h"
#include "support/temp_dir.h"

namespace quillo::test {

// A desktop installation in a temporary folder (workgroup file, ini file,
// public database, blank default book), with the registry store pointed at
// it and the process-wide settings object loaded from it. One per test.
class BookInstallation {
 public:
  BookInstallation();
  ~BookInstallation();
  BookInstallation(const BookInstallation&) = delete;
  BookInstallation& operator=(const BookInstallation&) = delete;

  const DesktopInstallation& Paths() const { return paths_; }
  TSettings& Settings() { return *settings_; }
  TempDir& Dir() { return dir_; }
  // A new book file of `version` in the data folder, named `name`.
  std::string NewBook(const std::string& name, const std::string& version = "5.0");

 private:
  TempDir dir_;
  ScopedEnv registry_;
  // A temporary folder of its own: compaction works through a file of a
  // fixed name there, which tests running side by side must not share.
  ScopedEnv temp_;
  DesktopInstallation paths_;
  std::unique_ptr<TSettings> settings_;
};

// A plain connection to a book file (no settings or workgroup needed) that is
// the current connection while it lives.
class PlainBookConnection {
 public:
  explicit PlainBookConnection(const std::string& path);
  ~PlainBookConnection();
  PlainBookConnection(const PlainBookConnection&) = delete;
  PlainBookConnection& operator=(const PlainBookConnection&) = delete;

  TDBConnect& Connect() { return connect_; }
  // Runs a statement that must succeed (raises EngineError otherwise).
  void Exec(const std::string& sql);
  // The rows of a select, each column as text, in column order.
  std::vector<std::vector<std::string>> Rows(const std::string& sql);
  // The first column of the first row as text ("" when none).
  std::string Value(const std::string& sql);

 private:
  TDBConnect connect_;
  TDBConnect* variable_ = nullptr;
  TDBConnect** previous_ = nullptr;
};

// The column names of a table, lower-cased and sorted.
std::vector<std::string> ColumnsOf(TDBConnect& connect, const std::string& table);
// The names of the book's tables, lower-cased and sorted.
std::vector<std::string> TablesOf(TDBConnect& connect);

}  // namespace quillo::test
