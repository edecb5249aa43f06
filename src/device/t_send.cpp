#include "device/t_send.h"

#include <array>
#include <string>

#include "device/local_file.h"
#include "device/rapi_binding.h"
#include "device/transfer_paths.h"

namespace quillo {
namespace {

constexpr std::size_t kBlockSize = 4096;
constexpr int kMaxFailures = 3;

}  // namespace

TSend::TSend(const std::string& local_data_file, const std::string& remote_data_file,
             const std::string& local_price_file, const std::string& remote_price_file,
             StatusCallback on_status)
    : TransferWorker(std::move(on_status)),
      FRemoteDataFile(DevicePathOf(remote_data_file)),
      FRemotePriceFile(DevicePathOf(remote_price_file)),
      FLocalDataFile(DesktopPathOf(local_data_file)),
      FLocalPriceFile(DesktopPathOf(local_price_file)),
      send_price_(!local_price_file.empty()) {}

void TSend::Execute() {
  static constexpr Texts kLedger{"打开桌面账簿文件出错，重试", "打开移动设备账簿文件出错，重试",
                                 "已连接，正在发送数据...", "发送账簿文件不完整，重试"};
  static constexpr Texts kPrice{"打开桌面收盘价文件出错，重试", "打开移动设备收盘价文件出错，重试",
                                "已连接，正在发送收盘价文件...", "发送收盘价文件不完整，重试"};
  int attempt = 0;
  bool done = false;
  // One pass tries the ledger file, then the price file; the first pass in
  // which the ledger file arrived completely ends the work. A price file alone
  // is no sync: the device would keep its old ledger. No copy starts after a
  // stop was requested.
  while (!Terminated()) {
    if (SendFile(FLocalDataFile, FRemoteDataFile, kLedger, attempt)) done = true;
    if (send_price_ && !Terminated()) SendFile(FLocalPriceFile, FRemotePriceFile, kPrice, attempt);
    if (done || attempt > kMaxFailures) break;
  }
  SetReturnValue(done ? 1 : 0);
}

bool TSend::SendFile(const std::optional<std::string>& local,
                     const std::optional<std::u16string>& remote, const Texts& texts,
                     int& attempt) {
  LocalFile desktop = local ? LocalFile::OpenForReading(*local) : LocalFile::NotOpen();
  if (!desktop.IsOpen()) {
    ++attempt;
    ReportStatus(std::string(texts.desktop_error) + "0");
    return false;
  }
  RapiHandle device = remote
                          ? CeCreateFile(remote->c_str(), kRapiGenericWrite, kRapiShareRead,
                                         nullptr, kRapiCreateAlways, kRapiAttributeNormal, nullptr)
                          : InvalidRapiHandle();
  if (device == InvalidRapiHandle()) {
    ++attempt;
    ReportStatus(texts.device_error + std::to_string(attempt));
    return false;
  }

  bool complete = true;
  try {
    ReportStatus(texts.sending);
    std::array<char, kBlockSize> buffer;
    // The loop ends on the first block shorter than 4096 bytes, so a file
    // whose size is a multiple of 4096 ends with an empty write.
    for (;;) {
      const long read = desktop.Read(buffer.data(), buffer.size());
      if (read < 0) {
        complete = false;
        break;
      }
      RapiDword written = 0;
      const auto wanted = static_cast<RapiDword>(read);
      // Counted as sent only when the device took every byte.
      if (!CeWriteFile(device, buffer.data(), wanted, &written, nullptr) || written != wanted) {
        complete = false;
        break;
      }
      if (written < kBlockSize) break;
    }
  } catch (...) {
    CeCloseHandle(device);
    throw;
  }
  // The device replaces its file only on a good close after a complete write.
  if (!CeCloseHandle(device)) complete = false;
  if (!complete) {
    ++attempt;
    ReportStatus(texts.incomplete + std::to_string(attempt));
  }
  return complete;
}

TSend* StartSend(const std::string& local_data_file, const std::string& remote_data_file,
                 const std::string& local_price_file, const std::string& remote_price_file,
                 TransferWorker::StatusCallback on_status, TransferWorker::Notification on_done) {
  return TransferWorker::StartFreeing(new TSend(local_data_file, remote_data_file, local_price_file,
                                                remote_price_file, std::move(on_status)),
                                      std::move(on_done));
}

}  // namespace quillo
