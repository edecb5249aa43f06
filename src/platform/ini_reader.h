#pragma once

#include <string>

namespace quillo {

// Reads one value of an ini file the way the platform's private-profile reader
// answers: section and key compared without letter case, the first match wins,
// the value trimmed of surrounding blanks and of one pair of enclosing quotes,
// at most `max_bytes` bytes (never ending inside a UTF-8 character). A missing
// file, section or key, or an empty value, gives an empty text.
std::string ReadIniValue(const std::string& path, const std::string& section,
                         const std::string& key, std::size_t max_bytes = 1023);

}  // namespace quillo
