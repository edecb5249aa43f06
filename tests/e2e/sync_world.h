#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace quillo::test {

using Json = nlohmann::ordered_json;

// The quillo-sync-cli arguments that tick every account of the pairing list.
inline const std::vector<std::string> kAll = {"--accounts", "all"};

// A household's two ledgers on disk, driven only through the programs a user
// and the handheld stand-in run: a `quillo-book install` installation whose
// book has no income or expense categories (so that every category a test
// names is one it made), a folder device holding the handheld ledger file,
// and the environment that points every program at them. One per test.
class SyncWorld {
 public:
  SyncWorld();
  ~SyncWorld();
  SyncWorld(const SyncWorld&) = delete;
  SyncWorld& operator=(const SyncWorld&) = delete;

  const std::string& Book() const { return book_; }
  std::string DeviceFile() const;

  // The handheld ledger file built from its JSON form.
  void PutHandheld(const std::string& json);
  // The handheld ledger file as JSON.
  Json Handheld();
  // Changes the handheld ledger file as the handheld program would.
  void EditHandheld(const std::function<void(Json&)>& edit);

  // Applies desktop changes (ledger-apply JSON lines) in one transaction. An
  // "id" written "@NAME" is resolved first: the transaction with that
  // description, or the account, category (by name) or security (by code).
  void ApplyDesktop(const std::string& lines);
  // The desktop ledger as JSON.
  Json Desktop();
  // Rows of a select on the book, each row an object of its columns.
  Json BookRows(const std::string& select);
  // The same, null when the select does not run (a table not made yet).
  Json BookRowsIfAny(const std::string& select);

  // One sync run of quillo-sync-cli on the book with `args`. With
  // `failing_send`, the device takes the file short on the way back.
  ProgramRun Sync(const std::vector<std::string>& args, bool failing_send = false);
  // The same with --report: the run, and in `report` the JSON report it
  // wrote (null when it wrote none).
  ProgramRun SyncReporting(const std::vector<std::string>& args, Json& report,
                           bool failing_send = false);
  // Runs statements on the book.
  void ExecBook(const std::string& statement);
  // The same run with the device library at `library`.
  ProgramRun SyncWithLibrary(const std::string& library, const std::vector<std::string>& args);

  // A file of the programs' working folder.
  std::string WorkingFile(const std::string& name) const;

 private:
  ProgramRun Tool(const std::string& name, const std::vector<std::string>& args,
                  const std::string& input = "");
  std::string ResolveIds(const std::string& lines);

  TempDir dir_;
  ScopedEnv registry_;
  ScopedEnv home_;
  ScopedEnv temp_;
  ScopedEnv runtime_;
  ScopedEnv device_root_;
  ScopedEnv library_;
  std::string book_;
};

// Readable one-line forms of both ledgers, with names in place of IDs, for
// the expected end states of scenarios.
std::vector<std::string> HandheldSummary(const Json& handheld);
std::vector<std::string> DesktopSummary(const Json& desktop);

// A run's report in short: one line per side and kind that changed
// ("desktop transactions +created ~changed -deleted"), then "pairsReset n",
// "skipped ID why" and "conflict <desktop> | <handheld> winner" lines for
// what it holds of those.
std::vector<std::string> ReportSummary(const Json& report);

// The handheld transaction with `description`; fails the test when none.
Json& HandheldTransaction(Json& handheld, const std::string& description);

}  // namespace quillo::test
