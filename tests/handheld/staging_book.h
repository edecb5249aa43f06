#pragma once

#include <string>

#include "book/db_connect.h"
#include "book/lf_query.h"
#include "support/temp_dir.h"
#include "sync/staging_tables.h"

namespace quillo::test {

// A blank book in a temporary folder (or in `folder`), open on the current
// connection, with the sync's tables created (unless asked not to).
class StagingBook {
 public:
  explicit StagingBook(bool create_tables = true, const std::string& folder = "") {
    const std::string book = (folder.empty() ? dir_.Path() : folder) + "/book.lf4";
    CreateEmptyDatabase(dir_.File("lf.mdw"));
    CreateEmptyDatabase(book);
    connect_.SetWorkgroupFile(dir_.File("lf.mdw"));
    connect_.SetDatabase(book);
    connect_.Open();
    saved_ = CurrentConnection();
    current_ = &connect_;
    CurrentConnection() = &current_;
    if (create_tables) {
      TLfQuery query;
      CreateSynTables(&connect_, query);
    }
  }
  ~StagingBook() {
    CurrentConnection() = saved_;
    connect_.Close();
  }
  StagingBook(const StagingBook&) = delete;
  StagingBook& operator=(const StagingBook&) = delete;

  TDBConnect& Connect() { return connect_; }
  std::string File(const std::string& name) const { return dir_.File(name); }

  // Rows of a table.
  int Count(const std::string& table) {
    TLfQuery q;
    return q.OpenSQL("select * from " + table) ? q.RecordCount() : -1;
  }
  // Runs a statement that must succeed.
  void Exec(const std::string& sql) {
    TLfQuery q;
    if (!q.ExecSQL(sql)) throw std::runtime_error("statement failed: " + sql);
  }

 private:
  TempDir dir_;
  TDBConnect connect_;
  TDBConnect* current_ = nullptr;
  TDBConnect** saved_ = nullptr;
};

}  // namespace quillo::test
