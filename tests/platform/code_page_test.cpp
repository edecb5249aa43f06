/*
 * Tests the text conversions between UTF-8, UTF-16 and the desktop code page, and the cuts that
 * limit text by byte or unit count. Malformed input is expected to become replacement characters
 * rather than cause a failure.
 */
#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace quillo {
namespace {

TEST(CodePageTest, RoundTripsEveryKindOfCharacter) {
  const std::string text = "Cash 现金 ａ € 😀 \"#[%\n";
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
  // The desktop round trip keeps even the emoji, which the byte-length test shows takes four
  // desktop bytes instead of becoming a question mark.
  EXPECT_EQ(DesktopToUtf8(Utf8ToDesktop(text)), text);
}

TEST(CodePageTest, DesktopBytesMatchGbkForGbkCharacters) {
  EXPECT_EQ(Utf8ToDesktop("现金"), "\xCF\xD6\xBD\xF0");
  // Each of the two characters takes two desktop bytes, so one ASCII letter and two characters
  // give 5.
  EXPECT_EQ(DesktopByteLength("a现金"), 5u);
  EXPECT_EQ(DesktopByteLength("😀"), 4u);  // outside GBK, still never "?"
}

TEST(CodePageTest, MalformedInputBecomesReplacementCharacters) {
  EXPECT_EQ(Utf16ToUtf8(u"a\xD800"), "a\xEF\xBF\xBD");  // lone surrogate
  EXPECT_EQ(Utf8ToUtf16("a\xFF"), u"a\xFFFD");
  EXPECT_EQ(DesktopToUtf8("a\x81"), "a\xEF\xBF\xBD");  // cut double-byte character
}

TEST(CodePageTest, CutsNeverSplitACharacter) {
  struct Case {
    std::string text;
    std::size_t bytes;
    std::string expected;
  } cases[] = {
      {"abc", 2, "ab"}, {"现金", 3, "现"}, {"现金", 4, "现金"}, {"a😀", 4, "a"}, {"", 3, ""},
  };
  // "现金" cut to 3 bytes keeps only its first two-byte character. "a😀" cut to 4 keeps only "a",
  // because the emoji needs 4 more bytes.
  for (const auto& c : cases) EXPECT_EQ(CutToDesktopBytes(c.text, c.bytes), c.expected);

  // Three units would end between the two halves of the surrogate pair, so the whole pair is
  // dropped.
  EXPECT_EQ(CutToUtf16Units(u"ab\xD83D\xDE00", 3), u"ab");  // no half pair
  EXPECT_EQ(CutToUtf16Units(u"ab\xD83D\xDE00", 4), u"ab\xD83D\xDE00");
  EXPECT_EQ(Utf8CharCount("a现😀"), 3u);
}

}  // namespace
}  // namespace quillo
