#pragma once

#include <string>

namespace quillo {

// The path delimiter of this platform. The helpers keep their historic names
// ("Backslash") but work with it.
inline constexpr char kPathDelimiter = '/';

// An empty path stays empty; otherwise a delimiter is appended when the last
// byte is not one.
std::string IncludeTrailingBackslash(const std::string& path);

// Removes one trailing delimiter, when there is one.
std::string ExcludeTrailingBackslash(const std::string& path);

// Rebuilds an existing path from the names of its parts as the file system
// lists them; a path that cannot be found comes back unchanged.
std::string ExpandLongPathName(const std::string& path);

// The platform's folder for temporary files, with a trailing delimiter.
std::string GetTempDirectory();

// Everything before the last delimiter (the root keeps its delimiter).
std::string ExtractFileDir(const std::string& path);
// Everything after the last delimiter.
std::string ExtractFileName(const std::string& path);

}  // namespace quillo
