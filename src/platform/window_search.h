#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quillo {

// Looks for a top-level window of the desktop session, by its exact title or
// by its window class. On X11 (when $DISPLAY is reachable) the windows of the
// session are searched; without a display nothing is ever found.
std::optional<std::uint32_t> FindWindowByTitle(const std::string& title);
std::optional<std::uint32_t> FindWindowByClass(const std::string& window_class);

}  // namespace quillo
