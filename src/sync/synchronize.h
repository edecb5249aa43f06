#pragma once

#include <functional>
#include <memory>
#include <string>

#include "book/db_connect.h"
#include "book/lf_query.h"
#include "platform/lf_registry.h"

namespace quillo {

// The name of the local copy of the handheld file in the working folder.
inline constexpr const char* kSyncTempFileName = "SyncData.tmp";
// The registry value (current user, desktop program's key) holding the book
// chosen for synchronisation.
inline constexpr const char* kSyncBookNameValue = "SyncBookName";

// The synchronisation engine: one instance lives as long as the main window.
// It keeps the chosen book, the local copy of the handheld file, the registry
// key that remembers the book between runs, and the book's connection (the
// process-wide current connection from its creation on) with the query the
// run works through.
class TSynchronize {
 public:
  using StatusProc = std::function<void(const std::string&)>;

  // Opens the registry key, reads the stored book (dropped when the file is
  // gone), deletes a leftover local copy of the handheld file, and creates the
  // connection (made current) and the query.
  TSynchronize();
  // Deletes the local copy of the handheld file, frees the query and then the
  // connection (a current connection reference to it is cleared).
  ~TSynchronize();
  TSynchronize(const TSynchronize&) = delete;
  TSynchronize& operator=(const TSynchronize&) = delete;

  // Remembers `path` as the book and stores it in the registry. The caller has
  // checked that the file exists.
  void SetSyncBookName(const std::string& path);

  // Shows `text` through StatusCallback (when set), then lets the user
  // interface process what is pending.
  void DoStatus(const std::string& text);

  // The completion notification of a transfer worker (UI thread).
  void WorkerDone() { FWorkerDone = true; }

  // One synchronisation run: 0 when it succeeded, -1 otherwise. Only the
  // entry stands so far (the refusal while the desktop program holds the
  // book, the busy cursor and the final clean-up); the steps that open the
  // book and move data are not built yet, so every run ends as failed.
  int RunSync();

  std::string FBookName;
  std::string FPriceFileName;
  std::string FTempFileName;
  bool FWorkerDone = false;
  StatusProc StatusCallback;
  TLFRegistry FRegistry;
  // The book's connection; CurrentConnection() points at this variable.
  TDBConnect* FConnect = nullptr;
  std::unique_ptr<TLfQuery> FQuery;

 private:
  std::unique_ptr<TDBConnect> connect_owner_;
};

// The process-wide current engine (nullptr when none); set by the main window.
TSynchronize* CurrentSynchronize();
void SetCurrentSynchronize(TSynchronize* sync);

}  // namespace quillo
