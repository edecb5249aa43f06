#pragma once

namespace quillo {

// The application's title: the main window's caption and the key of the
// single-instance check.
inline constexpr const char* kAppTitle = "Quillo数据双向同步工具";

// The desktop's name for the program: the installed menu entry is
// <id>.desktop and the icon <id>.svg / <id>.png.
inline constexpr const char* kDesktopEntryId = QUILLO_APP_ID;

}  // namespace quillo
