/*
 * Reads and writes fixed-width text fields stored as UTF-16LE code units. Reading stops at the
 * first zero unit or at the field width. Writing zero-fills the rest, cuts the text at the width,
 * and drops a surrogate pair that would not fit whole.
 */
#include "handheld/utf16_field.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillo {
namespace {

// Emits each unit low byte first, matching the little-endian layout the field functions use.
std::vector<std::uint8_t> Units(std::initializer_list<char16_t> units) {
  std::vector<std::uint8_t> out;
  for (char16_t u : units) {
    out.push_back(static_cast<std::uint8_t>(u));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return out;
}

TEST(Utf16Field, ReadsUpToTheFirstZeroOrTheWholeField) {
  EXPECT_EQ(ReadUtf16Field(Units({'a', 'b', 0, 'c'}).data(), 4), "ab");
  // Full width, no terminator: every unit is text.
  EXPECT_EQ(ReadUtf16Field(Units({'a', 'b', 'c', 'd'}).data(), 4), "abcd");
  EXPECT_EQ(ReadUtf16Field(Units({0, 'x', 'y', 'z'}).data(), 4), "");
  // Each of these BMP units is one code unit and becomes three UTF-8 bytes.
  EXPECT_EQ(ReadUtf16Field(Units({0x4E2D, 0x6587, 0}).data(), 3), "中文");
  // The two surrogates combine into a single code point, four UTF-8 bytes.
  EXPECT_EQ(ReadUtf16Field(Units({0xD83D, 0xDE00, 0}).data(), 3), "😀");
}

TEST(Utf16Field, WritesTerminatorAndZerosOrCutsToTheWidth) {
  struct Case {
    const char* text;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"ab", Units({'a', 'b', 0, 0})},
      {"", Units({0, 0, 0, 0})},
      {"abcd", Units({'a', 'b', 'c', 'd'})},    // fills the field: no terminator
      {"abcdef", Units({'a', 'b', 'c', 'd'})},  // cut to the width
      {"中文", Units({0x4E2D, 0x6587, 0, 0})},
      {"abc😀", Units({'a', 'b', 'c', 0})},  // a surrogate pair is never split
      {"ab😀", Units({'a', 'b', 0xD83D, 0xDE00})},
  };
  for (const auto& c : cases) {
    // Eight 0xEE bytes exactly cover the 4-unit width, so any byte left unwritten would show up as
    // 0xEE.
    std::vector<std::uint8_t> field(8, 0xEE);
    WriteUtf16Field(field.data(), 4, c.text);
    EXPECT_EQ(field, c.bytes) << c.text;
  }
}

}  // namespace
}  // namespace quillo
