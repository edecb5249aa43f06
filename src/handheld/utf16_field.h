#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillo {

// A fixed-width text field of `units` UTF-16LE code units. Its text is the
// units before the first zero unit, or all of them when none is zero.
std::u16string ReadUtf16Units(const std::uint8_t* p, std::size_t units);
// The same text as UTF-8.
std::string ReadUtf16Field(const std::uint8_t* p, std::size_t units);

// Writes `text` into the field: cut to the field's width without splitting a
// surrogate pair, then a zero terminator when there is room, and zeros up to
// the field's end. A text that fills the field carries no terminator.
void WriteUtf16Units(std::uint8_t* p, std::size_t units, std::u16string_view text);
void WriteUtf16Field(std::uint8_t* p, std::size_t units, std::string_view utf8);

}  // namespace quillo
