/*
 * Claims a single running copy by listening on a local socket named after the window title, and
 * detects another copy either by connecting to that socket or by finding a window of the title.
 * AnotherIsRunning must be called to make a claim. The destructor closes the listening socket and
 * removes its file only when a claim is held.
 */
#include "platform/instance_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>

#include "platform/paths.h"
#include "platform/window_search.h"

namespace quillo {
namespace {

std::optional<sockaddr_un> AddressOf(const std::string& path) {
  sockaddr_un address{};
  // sun_path must hold the path plus its terminating null, so a path that fills it gets no
  // address.
  if (path.size() >= sizeof(address.sun_path)) return std::nullopt;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

bool SomeoneAnswers(const sockaddr_un& address) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A successful connect means some process is listening on the path; the connection is closed at
  // once.
  const bool answered =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return answered;
}

}  // namespace

InstanceSocket::InstanceSocket(const std::string& title)
    : title_(title), path_(SocketPath(title)) {}

InstanceSocket::~InstanceSocket() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(path_.c_str());
}

std::string InstanceSocket::SocketPath(const std::string& title) {
  return RuntimeFolder() + "/" + title;
}

bool InstanceSocket::AnotherIsRunning() {
  // Once this object holds the claim, it does not look again.
  if (fd_ >= 0) return false;
  const auto address = AddressOf(path_);
  if (address && SomeoneAnswers(*address)) return true;
  if (FindWindowByTitle(title_).has_value()) return true;
  // A path too long for a socket address allows no claim, and no other copy is reported.
  if (!address) return false;
  // Nobody answered: a socket file left there belongs to a copy that ended.
  ::unlink(path_.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Only this user's programs may reach it, as with the windowed program.
  const mode_t old_mask = ::umask(0077);
  const bool bound =
      ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0;
  ::umask(old_mask);
  if (!bound || ::listen(fd, 8) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return false;
}

}  // namespace quillo
