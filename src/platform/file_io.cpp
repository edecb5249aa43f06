#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace quillo {
namespace {

// The marker between a target's name and the process id in the name of a
// temporary file of ours: "<name>.~quillo.<pid>".
constexpr std::string_view kTempMarker = ".~quillo.";

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write to `path` lands in: symbolic links followed to their end
// (a link to a missing file names the file to create). A loop of links gives
// up after 40 steps, as the system does.
std::string FinalTarget(std::string path) {
  for (int step = 0; step < 40; ++step) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n <= 0) return path;
    link.resize(static_cast<std::size_t>(n));
    path = link[0] == '/' ? link : DirectoryOf(path) + "/" + link;
  }
  return path;
}

bool ProcessAlive(long pid) {
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Removes temporary files that a killed writer of `target` left behind: only
// names of our own pattern whose process no longer runs.
void RemoveStaleTemporaries(const std::string& target) {
  const std::string dir = DirectoryOf(target);
  const std::string prefix = NameOf(target) + std::string(kTempMarker);
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
    if (ProcessAlive(std::strtol(digits.c_str(), nullptr, 10))) continue;
    ::unlink((dir + "/" + name).c_str());
  }
  ::closedir(listing);
}

bool WriteAll(int fd, const std::string& content) {
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
  return ReadWholeFile(path, std::numeric_limits<std::uint64_t>::max());
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::uint64_t limit,
                                         ReadFileError* error) {
  auto fail = [&](ReadFileError why) -> std::optional<std::string> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(errno == ENOENT ? ReadFileError::kMissing : ReadFileError::kCannotOpen);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    return fail(ReadFileError::kCannotOpen);
  }
  if (S_ISDIR(info.st_mode)) {
    ::close(fd);
    return fail(ReadFileError::kNotAFile);
  }
  // A regular file's size is known before reading; other files (a pipe, a
  // device) are read only up to one byte past the limit.
  if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > limit) {
    ::close(fd);
    return fail(ReadFileError::kTooLarge);
  }
  std::string content;
  if (S_ISREG(info.st_mode)) content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return fail(ReadFileError::kCannotRead);
    }
    if (n == 0) break;
    if (content.size() + static_cast<std::size_t>(n) > limit) {
      ::close(fd);
      return fail(ReadFileError::kTooLarge);
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

const char* ReadFileErrorText(ReadFileError error) {
  switch (error) {
    case ReadFileError::kMissing:
      return "no such file";
    case ReadFileError::kCannotOpen:
      return "cannot be opened for reading";
    case ReadFileError::kNotAFile:
      return "is a folder, not a file";
    case ReadFileError::kCannotRead:
      return "cannot be read";
    case ReadFileError::kTooLarge:
      return "is too large";
  }
  return "cannot be read";
}

bool WriteFileAtomically(const std::string& path, const std::string& content) {
  const std::string target = FinalTarget(path);
  RemoveStaleTemporaries(target);
  const std::string temp = target + std::string(kTempMarker) + std::to_string(::getpid());
  ::unlink(temp.c_str());
  // A new file gets the mode the umask leaves of 0666; a replaced one keeps
  // its mode and, where the process may set them, its owner and group.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, content);
  struct stat old {};
  if (ok && ::stat(target.c_str(), &old) == 0) {
    ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (ok && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
      [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
    }
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace quillo
