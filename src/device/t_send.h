#pragma once

#include <optional>
#include <string>

#include "device/transfer_worker.h"

namespace quillo {

// Copies the new handheld ledger file, and a closing-price file when one is
// given, from the desktop to the device. Result 1 when a pass copied the
// ledger file completely, else 0 after the failure count passed 3 or a stop
// was requested (no copy starts after a stop). It uses the device connection the receive worker
// established.
class TSend : public TransferWorker {
 public:
  // The paths are UTF-8; the device paths go to the device in UTF-16. An
  // empty `local_price_file` sends the ledger file only.
  TSend(const std::string& local_data_file, const std::string& remote_data_file,
        const std::string& local_price_file, const std::string& remote_price_file,
        StatusCallback on_status);

  ~TSend() override { StopAndWait(); }

 protected:
  void Execute() override;

 private:
  // The texts of one kind of file.
  struct Texts {
    const char* desktop_error;  // followed by the digit 0
    const char* device_error;   // followed by the failure count
    const char* sending;
    const char* incomplete;  // followed by the failure count
  };

  // Copies one file; true only when every byte reached the device. A failure
  // adds one to `attempt`.
  bool SendFile(const std::optional<std::string>& local,
                const std::optional<std::u16string>& remote, const Texts& texts, int& attempt);

  std::optional<std::u16string> FRemoteDataFile;
  std::optional<std::u16string> FRemotePriceFile;
  std::optional<std::string> FLocalDataFile;
  std::optional<std::string> FLocalPriceFile;
  bool send_price_;
};

// Starts a send worker that frees itself when it has ended; `on_done` runs on
// the UI thread with its result. The pointer serves only to ask for a stop
// until `on_done` has run.
TSend* StartSend(const std::string& local_data_file, const std::string& remote_data_file,
                 const std::string& local_price_file, const std::string& remote_price_file,
                 TransferWorker::StatusCallback on_status, TransferWorker::Notification on_done);

}  // namespace quillo
