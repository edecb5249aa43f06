#pragma once

#include <string>
#include <vector>

#include "platform/bc_object.h"

namespace quillo {

// Read-only access to the desktop program's ini file.
class TLFIniFile : public TbcObject {
 public:
  std::string FileName;

  // The value as the private-profile reader returns it; `default_value` when
  // it returns nothing (key missing or value empty).
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& default_value) const;
  // A decimal integer; `default_value` when the text is not one.
  int ReadInteger(const std::string& section, const std::string& key, int default_value) const;
  // "0" is false, "1" is true, anything else gives `default_value`.
  bool ReadBool(const std::string& section, const std::string& key, bool default_value) const;

 private:
  std::vector<std::string> lines_;  // kept for the desktop program's own use; unused here
};

}  // namespace quillo
