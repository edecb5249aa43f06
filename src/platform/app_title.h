#pragma once

namespace quillo {

// The application's title: the main window's caption and the key of the
// single-instance check.
inline constexpr const char* kAppTitle = "Quillo数据双向同步工具";

}  // namespace quillo
