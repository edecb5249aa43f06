// Feeds arbitrary statement texts to the dialect translator. No input may
// crash it; a translation it accepts must be a statement SQLite can prepare
// (or refuse with an error) on a book with a few tables.

#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "book/engine/database.h"
#include "book/engine/jet_translator.h"
#include "book/engine_error.h"

namespace {

quillo::engine::Database& Book() {
  static std::unique_ptr<quillo::engine::Database> db = [] {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("jet_translator_fuzz_" + std::to_string(getpid()) + ".db"))
                                 .string();
    static std::string file = path;
    std::filesystem::remove(file);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove(file, ec);
    });
    auto d = quillo::engine::Database::Open(path, true);
    for (const char* sql : {
             "create table TBStdAcct (ID AUTOINCREMENT primary key, Name text(100), AcctType "
             "integer, Finished bit, HideFlag byte, Owner short, Description memo)",
             "create table TBStatement (ID AUTOINCREMENT primary key, TransID integer, AcctID "
             "integer, Amount currency, TransDate datetime, Description text(100))",
             "create table SynAcct (PDAID integer, DesktopID integer, AcctType short)",
         }) {
      d->Execute(sql);
    }
    return d;
  }();
  return *db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string sql(reinterpret_cast<const char*>(data), size);
  quillo::engine::Database& db = Book();
  quillo::engine::Translation t;
  std::string error;
  if (!quillo::engine::TranslateJet(sql, db, &t, &error)) return 0;
  if (t.sql.empty()) return 0;
  try {
    sqlite3_finalize(db.PrepareNative(t.sql));
  } catch (const quillo::EngineError&) {
  }
  return 0;
}
