// Any UTF-16 text as a device path: a path the device accepts always names a
// place inside the device's folder.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "device_storage.h"

namespace {

constexpr const char* kRoot = "/device-root";

// True only for kRoot, "/", then non-empty parts separated by single slashes, none of them "." or
// "..". For example, "/device-root/a/b" passes, while "/device-root/a//b" and "/device-root/"
// fail.
bool StaysInside(const std::string& path) {
  const std::string prefix = std::string(kRoot) + "/";
  if (path.compare(0, prefix.size(), prefix) != 0) return false;
  std::size_t start = prefix.size();
  for (;;) {
    const std::size_t end = path.find('/', start);
    const std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so the variable is set on the first input only; if that fails, every input is skipped.
  static const bool root_set = setenv("QUILLO_DEVICE_ROOT", kRoot, 1) == 0;
  if (!root_set) return 0;
  // An odd trailing byte is dropped; the extra zero unit ends the string.
  std::vector<char16_t> units(size / 2 + 1, u'\0');
  std::memcpy(units.data(), data, size / 2 * 2);
  const auto local = quillo::devicelib::LocalPathOf(units.data());
  if (local && !StaysInside(*local)) std::abort();
  return 0;
}
