// The seven entry points of the device library, exported under their own
// names with the call shape the program expects. The device is a folder:
// it is connected while the folder exists.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "device/rapi_abi.h"
#include "device_files.h"
#include "device_storage.h"

#define QUILLO_RAPI_EXPORT extern "C" __attribute__((visibility("default")))

using quillo::RapiBool;
using quillo::RapiDword;
using quillo::RapiHandle;
using quillo::RapiResult;
using quillo::devicelib::DeviceFiles;

namespace {

// How often a waiting connect looks for the device's folder.
constexpr std::chrono::milliseconds kConnectPoll{100};

std::mutex g_link_mutex;
std::condition_variable g_link_closed;
// Set by CeRapiUninit: a connect that waits gives up, and later ones answer
// at once instead of waiting, so that no caller can be left waiting for a
// device after the program closed the link.
bool g_closed = false;

std::uintptr_t HandleNumber(RapiHandle handle) {
  return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace

#ifndef QUILLO_RAPI_WITHOUT_INIT
// Returns only when the device is connected (its folder exists), or with a
// failure once the link was closed. Waits on a condition, without spinning.
QUILLO_RAPI_EXPORT RapiResult CeRapiInit() {
  std::unique_lock lock(g_link_mutex);
  for (;;) {
    if (quillo::devicelib::DeviceConnected()) return quillo::kRapiOk;
    if (g_closed) return quillo::kRapiFail;
    g_link_closed.wait_for(lock, kConnectPoll);
  }
}
#endif

QUILLO_RAPI_EXPORT RapiResult CeRapiUninit() {
  {
    std::lock_guard lock(g_link_mutex);
    g_closed = true;
  }
  g_link_closed.notify_all();
  return quillo::kRapiOk;
}

QUILLO_RAPI_EXPORT RapiHandle CeCreateFile(const char16_t* path, RapiDword access,
                                           RapiDword /*share_mode*/, void* /*security*/,
                                           RapiDword disposition, RapiDword /*flags*/,
                                           RapiHandle /*template_file*/) {
  const auto local = quillo::devicelib::LocalPathOf(path);
  if (!local) return quillo::InvalidRapiHandle();
  DeviceFiles::Open how;
  switch (disposition) {
    case quillo::kRapiCreateNew:
      how = DeviceFiles::Open::kCreateNew;
      break;
    case quillo::kRapiCreateAlways:
      how = DeviceFiles::Open::kCreateAlways;
      break;
    case quillo::kRapiOpenExisting:
      how = DeviceFiles::Open::kExisting;
      break;
    case quillo::kRapiOpenAlways:
      how = DeviceFiles::Open::kAlways;
      break;
    case quillo::kRapiTruncateExisting:
      how = DeviceFiles::Open::kTruncateExisting;
      break;
    default:
      return quillo::InvalidRapiHandle();
  }
  const bool write = (access & quillo::kRapiGenericWrite) != 0;
  const std::uintptr_t handle = DeviceFiles::OpenFile(*local, write, how);
  if (handle == 0) return quillo::InvalidRapiHandle();
  return reinterpret_cast<RapiHandle>(handle);
}

QUILLO_RAPI_EXPORT RapiBool CeReadFile(RapiHandle file, void* buffer, RapiDword to_read,
                                       RapiDword* bytes_read, void* /*overlapped*/) {
  RapiDword done = 0;
  const bool ok = DeviceFiles::Read(HandleNumber(file), buffer, to_read, &done);
  if (bytes_read != nullptr) *bytes_read = done;
  return ok ? 1 : 0;
}

QUILLO_RAPI_EXPORT RapiBool CeWriteFile(RapiHandle file, const void* buffer, RapiDword to_write,
                                        RapiDword* bytes_written, void* /*overlapped*/) {
  RapiDword done = 0;
  const bool ok = DeviceFiles::Write(HandleNumber(file), buffer, to_write, &done);
  if (bytes_written != nullptr) *bytes_written = done;
  return ok ? 1 : 0;
}

QUILLO_RAPI_EXPORT RapiBool CeCloseHandle(RapiHandle file) {
  return DeviceFiles::Close(HandleNumber(file)) ? 1 : 0;
}

// The low 32 bits of the size; the high ones go to `size_high` when given.
// All bits set (and a high part of all bits set) for an unknown handle or a
// device that went away.
#ifndef QUILLO_RAPI_WITHOUT_FILE_SIZE
QUILLO_RAPI_EXPORT RapiDword CeGetFileSize(RapiHandle file, RapiDword* size_high) {
  std::uint64_t size = 0;
  if (!DeviceFiles::Size(HandleNumber(file), &size)) {
    if (size_high != nullptr) *size_high = quillo::kRapiUnknownSize;
    return quillo::kRapiUnknownSize;
  }
  if (size_high != nullptr) *size_high = static_cast<RapiDword>(size >> 32);
  return static_cast<RapiDword>(size & 0xFFFFFFFFu);
}
#endif
