#pragma once

#include <cstdint>

namespace quillo {

// Asks the X11 window manager to bring the top-level window `window` to the
// front. Does nothing without an X11 display.
void ActivateX11Window(std::uint32_t window);

}  // namespace quillo
