#pragma once

#include <optional>
#include <string>

namespace quillo {

// The limits of the paths a transfer worker takes. Longer paths are refused:
// the file they name counts as one that cannot be opened.
inline constexpr std::size_t kMaxLocalPath = 4095;  // bytes, the platform's limit

// `utf8` as a device path in UTF-16, or nothing when it is longer than the
// device allows or holds a zero character.
std::optional<std::u16string> DevicePathOf(const std::string& utf8);

// `path` as a desktop path, or nothing when it is too long or holds a zero
// byte.
std::optional<std::string> DesktopPathOf(const std::string& path);

}  // namespace quillo
