#pragma once

namespace quillo {

// The desktop's name for the program: the installed menu entry is
// <id>.desktop, the icon <id>.svg and <id>.png (packaging/ holds them).
inline constexpr const char* kDesktopEntryId = QUILLO_APP_ID;

}  // namespace quillo
