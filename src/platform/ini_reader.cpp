/*
 * Reads one value from an INI-style file. The whole file is read and its lines are scanned in
 * order; the first matching key inside a matching section returns its trimmed value. Section and
 * key names are compared with SameText, and surrounding blanks are ignored. A missing file, a
 * missing section or a missing key all give an empty string.
 */
#include "platform/ini_reader.h"

#include <sstream>

#include "platform/case_fold.h"
#include "platform/file_io.h"

namespace quillo {
namespace {

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  const std::size_t begin = text.find_first_not_of(blanks);
  if (begin == std::string::npos) return {};
  const std::size_t end = text.find_last_not_of(blanks);
  return text.substr(begin, end - begin + 1);
}

std::string CutUtf8(const std::string& text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t end = max_bytes;
  // Step back over continuation bytes so no character is split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string ReadIniValue(const std::string& path, const std::string& section,
                         const std::string& key, std::size_t max_bytes) {
  const auto content = ReadWholeFile(path);
  if (!content) return {};
  std::istringstream in(*content);
  std::string line;
  bool in_section = false;
  bool first_line = true;
  while (std::getline(in, line)) {
    // A byte-order mark is removed only at the start of the first line.
    if (first_line && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // UTF-8 mark
    first_line = false;
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == ';') continue;
    if (trimmed[0] == '[') {
      const std::size_t close = trimmed.find(']');
      // A header without ']' turns the section off until the next header. A section that appears
      // again later is searched again.
      in_section =
          close != std::string::npos && SameText(Trim(trimmed.substr(1, close - 1)), Trim(section));
      continue;
    }
    if (!in_section) continue;
    const std::size_t eq = trimmed.find('=');
    if (eq == std::string::npos || !SameText(Trim(trimmed.substr(0, eq)), Trim(key))) continue;
    std::string value = Trim(trimmed.substr(eq + 1));
    // Quotes are removed only when both ends hold the same quote character. The text inside is
    // kept as is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return CutUtf8(value, max_bytes);
  }
  return {};
}

}  // namespace quillo
