#pragma once

#include <cstddef>
#include <string>

namespace quillo {

// A desktop file opened by a transfer worker, closed when the object goes.
class LocalFile {
 public:
  // Opens an existing file for reading.
  static LocalFile OpenForReading(const std::string& path);
  // Creates a file for writing; an existing file is replaced.
  static LocalFile CreateAlways(const std::string& path);
  // A file that is not open (for a path refused before opening).
  static LocalFile NotOpen() { return LocalFile(-1); }

  LocalFile(LocalFile&& other) noexcept;
  LocalFile& operator=(LocalFile&&) = delete;
  LocalFile(const LocalFile&) = delete;
  ~LocalFile();

  bool IsOpen() const { return fd_ >= 0; }

  // Reads up to `size` bytes, fewer only at the end of the file; -1 on error.
  long Read(void* buffer, std::size_t size);
  // Writes `size` bytes; returns how many were written (fewer on error).
  std::size_t Write(const void* buffer, std::size_t size);
  // Closes the file; false when closing reported an error.
  bool Close();

 private:
  explicit LocalFile(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace quillo
