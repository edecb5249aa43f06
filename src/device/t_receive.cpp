#include "device/t_receive.h"

#include <array>
#include <cstdint>

#include "device/local_file.h"
#include "device/rapi_binding.h"
#include "device/transfer_paths.h"

namespace quillo {
namespace {

constexpr std::size_t kBlockSize = 4096;

constexpr const char* kDeviceFileError = "打开移动设备文件出错！同步终止。";
constexpr const char* kDesktopFileError = "打开桌面文件出错！同步终止。";
constexpr const char* kReceiving = "已连接，正在接收数据...";
// A copy that ended before the whole device file arrived is a failure.
constexpr const char* kIncomplete = "接收移动设备文件不完整！同步终止。";

// Closes a device file when it goes out of scope.
class DeviceFile {
 public:
  explicit DeviceFile(RapiHandle handle) : handle_(handle) {}
  ~DeviceFile() {
    if (IsOpen()) CeCloseHandle(handle_);
  }
  DeviceFile(const DeviceFile&) = delete;
  DeviceFile& operator=(const DeviceFile&) = delete;
  bool IsOpen() const { return handle_ != InvalidRapiHandle(); }
  RapiHandle Handle() const { return handle_; }

 private:
  RapiHandle handle_;
};

}  // namespace

TReceive::TReceive(const std::string& local_file, const std::string& remote_file,
                   StatusCallback on_status)
    : TransferWorker(std::move(on_status)),
      FRemoteFile(DevicePathOf(remote_file)),
      FLocalFile(DesktopPathOf(local_file)) {}

void TReceive::Execute() {
  bool done = false;
  bool connected = false;
  for (;;) {
    connected = RapiConnected();
    if (connected) break;
    // The device link is missing: try again after a pause until stopped.
    Pause(retry_pause_);
    if (Terminated()) break;
  }
  if (connected) {
    done = CopyFile();
    if (!done) connected = false;
  }
  SetReturnValue(done ? 1 : (connected ? 0 : -1));
}

bool TReceive::CopyFile() {
  DeviceFile device(FRemoteFile
                        ? CeCreateFile(FRemoteFile->c_str(), kRapiGenericRead, kRapiShareRead,
                                       nullptr, kRapiOpenExisting, kRapiAttributeNormal, nullptr)
                        : InvalidRapiHandle());
  if (!device.IsOpen()) {
    ReportStatus(kDeviceFileError);
    return false;
  }
  LocalFile desktop = FLocalFile ? LocalFile::CreateAlways(*FLocalFile) : LocalFile::NotOpen();
  if (!desktop.IsOpen()) {
    ReportStatus(kDesktopFileError);
    return false;
  }

  ReportStatus(kReceiving);
  RapiDword high = 0;
  const RapiDword low = CeGetFileSize(device.Handle(), &high);
  // Both words all set: the size is unknown (a library without
  // CeGetFileSize, or one that cannot tell).
  const bool size_known = !(low == kRapiUnknownSize && high == kRapiUnknownSize);
  const std::uint64_t size = (static_cast<std::uint64_t>(high) << 32) | low;
  std::uint64_t total = 0;
  bool clean_end = false;  // the last read succeeded and the file ended there
  std::array<char, kBlockSize> buffer;
  for (;;) {
    RapiDword read = 0;
    // A read error ends the copy like a short read.
    const bool read_ok =
        CeReadFile(device.Handle(), buffer.data(), kBlockSize, &read, nullptr) != 0 &&
        read <= kBlockSize;
    if (!read_ok) read = 0;
    const std::size_t written = desktop.Write(buffer.data(), read);
    total += written;
    if (written < kBlockSize || (size_known && total >= size)) {
      clean_end = read_ok && written == read;
      break;
    }
  }
  const bool closed = desktop.Close();
  // Counted as done only when every byte of the device file arrived: as many
  // as its size says, or, when the size is unknown, up to a read that ended
  // cleanly at the end of the file.
  const bool complete = size_known ? total == size : clean_end;
  if (!complete || !closed) {
    ReportStatus(kIncomplete);
    return false;
  }
  return true;
}

TReceive* StartReceive(const std::string& local_file, const std::string& remote_file,
                       TransferWorker::StatusCallback on_status,
                       TransferWorker::Notification on_done) {
  return TransferWorker::StartFreeing(new TReceive(local_file, remote_file, std::move(on_status)),
                                      std::move(on_done));
}

}  // namespace quillo
