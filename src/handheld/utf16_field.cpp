/*
 * Reads and writes fixed-width UTF-16LE text fields, converting to and from UTF-8 through the
 * platform code-page helpers.
 */
#include "handheld/utf16_field.h"

#include <cstring>

#include "handheld/little_endian.h"
#include "platform/code_page.h"

namespace quillo {

std::u16string ReadUtf16Units(const std::uint8_t* p, std::size_t units) {
  std::u16string text;
  for (std::size_t i = 0; i < units; ++i) {
    const char16_t unit = GetU16(p + 2 * i);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

std::string ReadUtf16Field(const std::uint8_t* p, std::size_t units) {
  return Utf16ToUtf8(ReadUtf16Units(p, units));
}

void WriteUtf16Units(std::uint8_t* p, std::size_t units, std::u16string_view text) {
  const std::u16string fitted = CutToUtf16Units(text, units);
  // Zeroing the whole field first supplies both the terminator and the padding: an 8-unit field
  // given 5 units gets zeros in units 5 to 7.
  std::memset(p, 0, 2 * units);
  for (std::size_t i = 0; i < fitted.size(); ++i) PutU16(p + 2 * i, fitted[i]);
}

void WriteUtf16Field(std::uint8_t* p, std::size_t units, std::string_view utf8) {
  WriteUtf16Units(p, units, Utf8ToUtf16(utf8));
}

}  // namespace quillo
