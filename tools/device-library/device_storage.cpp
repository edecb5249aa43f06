/*
 * Maps device paths to files under a local folder that stands in for the device's storage.
 * DeviceRoot reads the environment on each call, and DeviceConnected and LocalPathOf both build on
 * it. LocalPathOf walks a UTF-16 path one unit at a time, collects each backslash-separated part
 * as UTF-8, checks it, and joins the parts to the root with '/'.
 */
#include "device_storage.h"

#include <sys/stat.h>

#include <cstdlib>

#include "device/rapi_abi.h"

namespace quillo::devicelib {
namespace {

// Unset and empty both give "", so an empty QUILLO_DEVICE_ROOT falls back like an unset one.
std::string EnvValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Example: U+00E9 gives 0xC3 then 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool ValidPart(const std::string& part) {
  return !part.empty() && part != "." && part != ".." && part.find('/') == std::string::npos;
}

}  // namespace

std::string DeviceRoot() {
  std::string root = EnvValue("QUILLO_DEVICE_ROOT");
  if (!root.empty()) return WithoutTrailingSlash(root);
  std::string data = EnvValue("XDG_DATA_HOME");
  if (data.empty()) data = EnvValue("HOME") + "/.local/share";
  return WithoutTrailingSlash(data) + "/quillo-sync/device";
}

bool DeviceConnected() {
  struct stat info {};
  return stat(DeviceRoot().c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> LocalPathOf(const char16_t* device_path) {
  if (device_path == nullptr || device_path[0] != u'\\') return std::nullopt;
  std::string result = DeviceRoot();
  std::string part;
  int length = 0;
  for (const char16_t* p = device_path + 1;; ++p) {
    // Counts each unit after the leading backslash, including both units of a pair and the closing
    // zero.
    if (++length > kMaxDevicePath) return std::nullopt;
    char16_t unit = *p;
    if (unit == u'\\' || unit == 0) {
      // A trailing or doubled backslash leaves an empty part here, so "\A\" and "\" give nothing.
      if (!ValidPart(part)) return std::nullopt;
      result += '/';
      result += part;
      part.clear();
      if (unit == 0) return result;
      continue;
    }
    char32_t c = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      char16_t low = p[1];
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // Example: 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
      ++p;
      ++length;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return std::nullopt;
    }
    AppendUtf8(part, c);
  }
}

}  // namespace quillo::devicelib
