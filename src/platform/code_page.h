#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillo {

// Text is UTF-8 in memory and in the book. The handheld file holds UTF-16LE,
// and byte limits of desktop text are counted in the desktop code page
// (GB18030: the same bytes as GBK for every GBK character, and able to hold
// every Unicode character, so nothing is ever replaced by "?").
//
// Malformed input is never fatal: a byte sequence that cannot be decoded
// becomes U+FFFD.

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

std::string Utf8ToDesktop(std::string_view utf8);
std::string DesktopToUtf8(std::string_view desktop);

// Byte length of `utf8` in the desktop code page.
std::size_t DesktopByteLength(std::string_view utf8);

// Byte length of the desktop-code-page character that starts at `pos` of
// `desktop` (1, 2 or 4), or 0 when the bytes from `pos` are only the start of
// a character that the text cuts off.
std::size_t DesktopCharLength(std::string_view desktop, std::size_t pos);

// The longest prefix of `utf8` whose desktop form has at most `max_bytes`
// bytes; never splits a character.
std::string CutToDesktopBytes(std::string_view utf8, std::size_t max_bytes);

// The longest prefix of `utf16` with at most `max_units` code units that does
// not end in the first half of a surrogate pair.
std::u16string CutToUtf16Units(std::u16string_view utf16, std::size_t max_units);

// Number of Unicode characters of a UTF-8 text.
std::size_t Utf8CharCount(std::string_view utf8);

}  // namespace quillo
