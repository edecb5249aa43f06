/*
 * Reads typed values from the desktop program's ini file, turning the text from ReadIniValue into
 * strings, integers and booleans, with the caller's default whenever the text is empty or does not
 * parse.
 */
#include "platform/lf_ini_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/ini_reader.h"

namespace quillo {

std::string TLFIniFile::ReadString(const std::string& section, const std::string& key,
                                   const std::string& default_value) const {
  std::string value = ReadIniValue(FileName, section, key);
  return value.empty() ? default_value : value;
}

int TLFIniFile::ReadInteger(const std::string& section, const std::string& key,
                            int default_value) const {
  const std::string text = ReadString(section, key, "");
  if (text.empty()) return default_value;
  // errno is cleared first because strtol sets it only on overflow; "99999999999999999999" then
  // gives the default.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The whole text must be digits after an optional sign: "42" gives 42, while "42x" or a leading
  // space gives the default. The range test catches values that a long holds but an int does not.
  if (errno != 0 || end != text.c_str() + text.size() || value < INT_MIN || value > INT_MAX ||
      text[0] == ' ') {
    return default_value;
  }
  return static_cast<int>(value);
}

bool TLFIniFile::ReadBool(const std::string& section, const std::string& key,
                          bool default_value) const {
  const std::string text = ReadString(section, key, "");
  if (text == "0") return false;
  if (text == "1") return true;
  return default_value;
}

}  // namespace quillo
