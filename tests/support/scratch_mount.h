#pragma once

#include <string>

namespace quillo::test {

// A small tmpfs mounted on a fresh folder for the life of the object: a file
// system that fills up, or one that is remounted read-only. Mounting needs
// the right to mount; the first mount moves the test process into a mount
// namespace of its own, so that nothing it mounts outlives it or is seen by
// other processes. When the system refuses, Mounted() is false and Why() says
// what was refused.
class ScratchMount {
 public:
  explicit ScratchMount(std::size_t bytes);
  ~ScratchMount();
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Makes the file system read-only (true when it is).
  bool RemountReadOnly();
  // Fills the free space up to `leave` bytes with a file of its own.
  void FillUpTo(std::size_t leave);

 private:
  std::string path_;
  std::size_t bytes_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace quillo::test
