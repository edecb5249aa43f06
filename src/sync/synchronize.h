#pragma once

#include <functional>
#include <string>

#include "platform/lf_registry.h"

namespace quillo {

// The name of the local copy of the handheld file in the working folder.
inline constexpr const char* kSyncTempFileName = "SyncData.tmp";
// The registry value (current user, desktop program's key) holding the book
// chosen for synchronisation.
inline constexpr const char* kSyncBookNameValue = "SyncBookName";

// The synchronisation engine: one instance lives as long as the main window.
// It keeps the chosen book, the local copy of the handheld file and the
// registry key that remembers the book between runs.
class TSynchronize {
 public:
  using StatusProc = std::function<void(const std::string&)>;

  // Opens the registry key, reads the stored book (dropped when the file is
  // gone) and deletes a leftover local copy of the handheld file.
  TSynchronize();
  // Deletes the local copy of the handheld file.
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

  // One synchronisation run: 0 when it succeeded, -1 otherwise.
  int RunSync();

  std::string FBookName;
  std::string FPriceFileName;
  std::string FTempFileName;
  bool FWorkerDone = false;
  StatusProc StatusCallback;
  TLFRegistry FRegistry;
};

// The process-wide current engine (nullptr when none); set by the main window.
TSynchronize* CurrentSynchronize();
void SetCurrentSynchronize(TSynchronize* sync);

}  // namespace quillo
