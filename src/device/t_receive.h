#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "device/transfer_worker.h"

namespace quillo {

// Copies one device file to a desktop file. Results: 1 copied; -1 failed (a
// file did not open, the copy was incomplete, or a stop was requested while
// the device link was missing); 0 when the body ended by an error (the run
// starts a new worker then).
class TReceive : public TransferWorker {
 public:
  // The pause between two tries to reach a missing device link.
  static constexpr std::chrono::milliseconds kRetryPause{2000};

  // `local_file` is the desktop path to write, `remote_file` the device path
  // (UTF-8; handed to the device in UTF-16). Start it with Start().
  TReceive(const std::string& local_file, const std::string& remote_file, StatusCallback on_status);

  // Replaces kRetryPause (tests).
  void SetRetryPause(std::chrono::milliseconds pause) { retry_pause_ = pause; }

  ~TReceive() override { StopAndWait(); }

 protected:
  void Execute() override;

 private:
  // Opens both files and copies; false when the device file or the desktop
  // file did not open or the copy was incomplete.
  bool CopyFile();

  std::optional<std::u16string> FRemoteFile;  // nothing when the path is refused
  std::optional<std::string> FLocalFile;
  std::chrono::milliseconds retry_pause_ = kRetryPause;
};

// Starts a receive worker that frees itself when it has ended; `on_done` runs
// on the UI thread with its result. The pointer serves only to ask for a stop
// until `on_done` has run.
TReceive* StartReceive(const std::string& local_file, const std::string& remote_file,
                       TransferWorker::StatusCallback on_status,
                       TransferWorker::Notification on_done);

}  // namespace quillo
