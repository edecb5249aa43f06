/*
 * Marks the program as running by holding a shared flock on a file in the runtime folder. Exists
 * tests for any holder with a non-blocking exclusive lock. One process-wide NamedMutex, kept in a
 * function-local static, serves as the program's own.
 */
#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>

#include "platform/paths.h"

namespace quillo {
namespace {

std::string MutexPath(const std::string& name) {
  return RuntimeFolder() + "/" + name;
}

std::unique_ptr<NamedMutex>& AppMutex() {
  static std::unique_ptr<NamedMutex> mutex;
  return mutex;
}

}  // namespace

NamedMutex::NamedMutex(const std::string& name) : path_(MutexPath(name)) {
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // When the shared lock cannot be had, the descriptor is closed, so Held reports false.
  if (fd_ >= 0 && flock(fd_, LOCK_SH | LOCK_NB) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

NamedMutex::~NamedMutex() {
  if (fd_ >= 0) close(fd_);
}

bool NamedMutex::Exists(const std::string& name) {
  // Without O_CREAT, a missing file means there is no holder.
  const int fd = open(MutexPath(name).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  // An exclusive lock can be had only when nobody holds the shared one.
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return held;
}

void CreateAppMutex() {
  // A second call keeps the existing mutex.
  if (!AppMutex()) AppMutex() = std::make_unique<NamedMutex>(kAppMutexName);
}

void CloseAppMutex() {
  AppMutex().reset();
}

}  // namespace quillo
