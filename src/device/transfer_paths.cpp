/*
 * Turns caller paths into the optional forms the transfer workers hold; nothing marks a refused
 * path, which the workers treat as a file that cannot open.
 */
#include "device/transfer_paths.h"

#include "device/rapi_abi.h"
#include "platform/code_page.h"

namespace quillo {

std::optional<std::u16string> DevicePathOf(const std::string& utf8) {
  if (utf8.find('\0') != std::string::npos) return std::nullopt;
  std::u16string path = Utf8ToUtf16(utf8);
  // The device limit counts UTF-16 units, not UTF-8 bytes.
  if (path.size() > static_cast<std::size_t>(kMaxDevicePath)) return std::nullopt;
  return path;
}

std::optional<std::string> DesktopPathOf(const std::string& path) {
  if (path.empty() || path.size() > kMaxLocalPath || path.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  return path;
}

}  // namespace quillo
