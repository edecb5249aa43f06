#pragma once

#include <string>

namespace quillo {

// The single-instance claim of a program without windows, compatible with the
// windowed program's: a local socket named after the window title in the
// user's runtime folder. The windowed program listens there while it runs
// and so does the holder of a claim, so each finds the other.
class InstanceSocket {
 public:
  explicit InstanceSocket(const std::string& title);
  ~InstanceSocket();
  InstanceSocket(const InstanceSocket&) = delete;
  InstanceSocket& operator=(const InstanceSocket&) = delete;

  // True when another copy answers on the socket or shows a window of the
  // title; nothing is asked of it. Otherwise this object starts listening
  // (replacing a socket file that nobody answers on) and holds the claim.
  bool AnotherIsRunning();

  bool Held() const { return fd_ >= 0; }

  // The socket path for `title`.
  static std::string SocketPath(const std::string& title);

 private:
  std::string title_;
  std::string path_;
  int fd_ = -1;
};

}  // namespace quillo
