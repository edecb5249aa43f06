#pragma once

#include <string>

namespace quillo {

// The message shown when the desktop program is missing or of another version.
inline constexpr const char* kNotInstalledMessage = "您没有安装Quillo家庭理财5，程序无法运行！";

// A version text as a number: the whole text (spaces around it allowed) must
// be a decimal number, anything else gives 0.
double VersionNumber(const std::string& text);

// Whether the desktop program of major version 5 is installed: "InstallDir"
// exists in the machine hive and "LFProjectVersion" of the user hive
// ("0" when missing) lies in 5.0 <= v < 6.0.
bool DesktopProgramInstalled();

}  // namespace quillo
