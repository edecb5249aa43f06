#include "device_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "device_storage.h"

namespace quillo::devicelib {
namespace {

struct OpenedFile {
  int fd = -1;
  bool write = false;
  // Set for a file created anew: written to a file without a name in the
  // device file's folder (or, where the file system cannot do that, to
  // `temp_path`), which takes the device file's place on a good close.
  bool replace = false;
  std::string path;
  std::string temp_path;
  bool broken = false;  // a write fell short or the device went away
};

// One lock for the table and the file operations: the program uses one file
// at a time, and a block of 4096 bytes is quick.
std::mutex& TableMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::uintptr_t, OpenedFile>& Table() {
  static std::map<std::uintptr_t, OpenedFile> table;
  return table;
}

std::uintptr_t NextHandle() {
  static std::uintptr_t next = 0x100;
  next += 4;
  return next;
}

std::string FolderOf(const std::string& path) {
  return path.substr(0, path.rfind('/'));
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

#ifdef QUILLO_RAPI_SHORT_WRITES
// The test build writes at most this many bytes per call, as a device that
// runs out of space would.
constexpr std::uint32_t kShortWriteLimit = 1000;
#endif

// Short, so that a device file whose name is as long as the folder allows
// still has room for its temporary one.
std::string TempPathFor(const std::string& path) {
  return FolderOf(path) + "/.quillo-XXXXXX";
}

// A file without a name gets one through its entry in /proc.
bool CanNameOpenFiles() {
  return access("/proc/self/fd", X_OK) == 0;
}

// Gives the open file `fd`, which has no name yet, a temporary name beside
// `path`; empty when that fails.
std::string NameUnnamedFile(int fd, const std::string& path) {
  const std::string source = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TempPathFor(path);
    const int probe = mkostemp(name.data(), O_CLOEXEC);  // picks a free name
    if (probe < 0) return std::string();
    close(probe);
    unlink(name.c_str());
    if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return name;
    }
    if (errno != EEXIST) return std::string();
  }
  return std::string();
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::uintptr_t DeviceFiles::OpenFile(const std::string& path, bool write, Open how) {
  if (!DeviceConnected()) return 0;
  OpenedFile file;
  file.write = write;
  file.path = path;
  const int access = write ? O_RDWR : O_RDONLY;
  switch (how) {
    case Open::kExisting:
    case Open::kAlways: {
      if (Exists(path) && !IsRegularFile(path)) return 0;
      const int create = how == Open::kAlways ? O_CREAT : 0;
      file.fd = open(path.c_str(), access | create | O_CLOEXEC, 0644);
      break;
    }
    case Open::kCreateAlways:
    case Open::kCreateNew:
    case Open::kTruncateExisting: {
      const bool exists = Exists(path);
      if (how == Open::kCreateNew && exists) return 0;
      if (how == Open::kTruncateExisting && !exists) return 0;
      if (exists && !IsRegularFile(path)) return 0;
      file.replace = true;
      if (CanNameOpenFiles()) {
        file.fd = open(FolderOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
        if (file.fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) break;
      }
      file.temp_path = TempPathFor(path);
      file.fd = mkostemp(file.temp_path.data(), O_CLOEXEC);
      if (file.fd >= 0) fchmod(file.fd, 0644);
      break;
    }
  }
  if (file.fd < 0) return 0;
  std::lock_guard lock(TableMutex());
  const std::uintptr_t handle = NextHandle();
  Table().emplace(handle, std::move(file));
  return handle;
}

bool DeviceFiles::Read(std::uintptr_t handle, void* buffer, std::uint32_t size,
                       std::uint32_t* done) {
  *done = 0;
  std::lock_guard lock(TableMutex());
  auto it = Table().find(handle);
  if (it == Table().end() || !DeviceConnected()) return false;
  auto* bytes = static_cast<char*>(buffer);
  while (*done < size) {
    const ssize_t n = read(it->second.fd, bytes + *done, size - *done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    *done += static_cast<std::uint32_t>(n);
  }
  return true;
}

bool DeviceFiles::Write(std::uintptr_t handle, const void* buffer, std::uint32_t size,
                        std::uint32_t* done) {
  *done = 0;
  std::lock_guard lock(TableMutex());
  auto it = Table().find(handle);
  if (it == Table().end()) return false;
  OpenedFile& file = it->second;
  if (!file.write || !DeviceConnected()) {
    file.broken = true;
    return false;
  }
  std::uint32_t wanted = size;
#ifdef QUILLO_RAPI_SHORT_WRITES
  wanted = std::min(size, kShortWriteLimit);
#endif
  const auto* bytes = static_cast<const char*>(buffer);
  while (*done < wanted) {
    const ssize_t n = write(file.fd, bytes + *done, wanted - *done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      file.broken = true;
      return false;
    }
    *done += static_cast<std::uint32_t>(n);
  }
  if (*done < size) file.broken = true;
  return true;
}

bool DeviceFiles::Close(std::uintptr_t handle) {
  OpenedFile file;
  {
    std::lock_guard lock(TableMutex());
    auto it = Table().find(handle);
    if (it == Table().end()) return false;
    file = std::move(it->second);
    Table().erase(it);
  }
  if (!file.replace) return close(file.fd) == 0;
  bool good = !file.broken && DeviceConnected() && fsync(file.fd) == 0;
  if (good && file.temp_path.empty()) {
    file.temp_path = NameUnnamedFile(file.fd, file.path);
    good = !file.temp_path.empty();
  }
  good = close(file.fd) == 0 && good;
  if (good) good = rename(file.temp_path.c_str(), file.path.c_str()) == 0;
  if (!good) {
    // An unnamed file vanishes with its last handle; a named one is removed.
    if (!file.temp_path.empty()) unlink(file.temp_path.c_str());
    return false;
  }
  SyncFolder(FolderOf(file.path));
#ifdef QUILLO_RAPI_KILL_AFTER_REPLACE
  // The test build stops the program the moment a device file was replaced,
  // as a kill right after a send would.
  raise(SIGKILL);
#endif
  return true;
}

bool DeviceFiles::Size(std::uintptr_t handle, std::uint64_t* size) {
  std::lock_guard lock(TableMutex());
  auto it = Table().find(handle);
  if (it == Table().end() || !DeviceConnected()) return false;
  struct stat info {};
  if (fstat(it->second.fd, &info) != 0) return false;
  *size = static_cast<std::uint64_t>(info.st_size);
  return true;
}

}  // namespace quillo::devicelib
