#pragma once

#include <cstdint>
#include <string>

namespace quillo::devicelib {

// The device's open files, known to the caller by an opaque number. All calls
// are safe from any thread.
//
// A file created anew (create always, create new, truncate existing) is
// written to a temporary file beside the device file and takes the device
// file's place only when it is closed after a complete write: every write
// wrote all it was given and the device stayed connected. Otherwise closing
// drops the temporary file and the old device file stays as it was, so the
// handheld never sees half a ledger.
class DeviceFiles {
 public:
  enum class Open { kExisting, kAlways, kCreateAlways, kCreateNew, kTruncateExisting };

  // 0 when the file cannot be opened.
  static std::uintptr_t OpenFile(const std::string& path, bool write, Open how);

  // False when the handle is unknown, the device went away or reading
  // failed; `done` is the number of bytes read either way.
  static bool Read(std::uintptr_t handle, void* buffer, std::uint32_t size, std::uint32_t* done);
  static bool Write(std::uintptr_t handle, const void* buffer, std::uint32_t size,
                    std::uint32_t* done);

  // False when the handle is unknown or when a file created anew could not
  // take its place.
  static bool Close(std::uintptr_t handle);

  // False when the handle is unknown or the device went away.
  static bool Size(std::uintptr_t handle, std::uint64_t* size);
};

}  // namespace quillo::devicelib
