/*
 * Fixtures for book tests: BookInstallation lays out a desktop installation in its own folder and
 * makes its TSettings the process-wide one, and PlainBookConnection makes an open book connection
 * the current one; both undo their global change only while it is still theirs. The name helpers
 * fold and sort lists, so tests compare them regardless of order or letter case.
 */
#include "support/book_fixture.h"

#include <algorithm>
#include <filesystem>

#include "book/book_files.h"
#include "platform/case_fold.h"

namespace quillo::test {
namespace {

std::vector<std::string> FoldedSorted(std::vector<std::string> names) {
  for (auto& name : names) name = FoldCase(name);
  std::sort(names.begin(), names.end());
  return names;
}

// Returns its argument so that a folder can be created inside a member initializer, before TMPDIR
// is pointed at it.
std::string NewFolder(const std::string& path) {
  std::filesystem::create_directories(path);
  return path;
}

}  // namespace

BookInstallation::BookInstallation()
    : registry_("QUILLO_REGISTRY", (dir_.Path() + "/registry").c_str()),
      temp_("TMPDIR", NewFolder(dir_.Path() + "/tmp").c_str()),
      paths_(InstallDesktop(dir_.Path() + "/install")) {
  settings_ = std::make_unique<TSettings>();
  quillo::Settings() = settings_.get();
}

BookInstallation::~BookInstallation() {
  // Clears the global only if it still holds ours, and only then frees the settings, so the global
  // never points at freed memory.
  if (quillo::Settings() == settings_.get()) quillo::Settings() = nullptr;
  settings_.reset();
}

std::string BookInstallation::NewBook(const std::string& name, const std::string& version) {
  const std::string path = dir_.Path() + "/install/Data/" + name;
  CreateBookFile(path, version);
  return path;
}

PlainBookConnection::PlainBookConnection(const std::string& path) {
  connect_.OpenConnectionString(PlainConnectionString(path));
  // The current-connection slot holds a pointer to a pointer, so variable_ is what it points at;
  // previous_ lets the destructor put back an outer connection.
  variable_ = &connect_;
  previous_ = CurrentConnection();
  CurrentConnection() = &variable_;
}

PlainBookConnection::~PlainBookConnection() {
  if (CurrentConnection() == &variable_) CurrentConnection() = previous_;
  connect_.Close();
}

void PlainBookConnection::Exec(const std::string& sql) {
  TBaseQuery query;
  query.SetConnection(&connect_);
  query.DataSet()->Execute(sql);
}

std::vector<std::vector<std::string>> PlainBookConnection::Rows(const std::string& sql) {
  TBaseQuery query;
  query.SetConnection(&connect_);
  query.DataSet()->Open(sql);
  std::vector<std::vector<std::string>> rows;
  while (!query.Eof()) {
    std::vector<std::string> row;
    for (int i = 0; i < query.FieldCount(); ++i) row.push_back(query.Fields(i)->AsString());
    rows.push_back(std::move(row));
    query.Next();
  }
  query.Close();
  return rows;
}

std::string PlainBookConnection::Value(const std::string& sql) {
  const auto rows = Rows(sql);
  return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
}

std::vector<std::string> ColumnsOf(TDBConnect& connect, const std::string& table) {
  std::vector<std::string> list;
  FieldExists(&connect, table, "", &list);
  return FoldedSorted(list);
}

std::vector<std::string> TablesOf(TDBConnect& connect) {
  std::vector<std::string> list;
  TableExists(&connect, "", &list);
  return FoldedSorted(list);
}

}  // namespace quillo::test
