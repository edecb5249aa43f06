/*
 * Wraps a POSIX file descriptor, with -1 meaning not open. The move constructor hands the
 * descriptor over and leaves -1 behind, so only one object ever closes it.
 */
#include "device/local_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quillo {

LocalFile LocalFile::OpenForReading(const std::string& path) {
  return LocalFile(open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

LocalFile LocalFile::CreateAlways(const std::string& path) {
  return LocalFile(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
}

LocalFile::LocalFile(LocalFile&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

LocalFile::~LocalFile() {
  Close();
}

long LocalFile::Read(void* buffer, std::size_t size) {
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = read(fd_, bytes + done, size - done);
    // A read interrupted by a signal is retried. A zero read is end of file, so the count falls
    // short of `size` only there.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long>(done);
}

std::size_t LocalFile::Write(const void* buffer, std::size_t size) {
  const auto* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd_, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write ends the copy like an error; otherwise the loop could spin without
    // progress.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool LocalFile::Close() {
  if (fd_ < 0) return true;
  const int result = close(fd_);
  // The descriptor is dropped even when close fails, so a second Close returns true and never
  // closes it twice.
  fd_ = -1;
  return result == 0;
}

}  // namespace quillo
