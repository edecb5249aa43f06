#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/text_helpers.h"

namespace quillo {
namespace {

TEST(DoubleQuotesTest, DoublesEveryQuote) {
  EXPECT_EQ(DoubleQuotes("plain"), "plain");
  EXPECT_EQ(DoubleQuotes("\""), "\"\"");
  EXPECT_EQ(DoubleQuotes("a\"b\"\""), "a\"\"b\"\"\"\"");
  EXPECT_EQ(DoubleQuotes(""), "");
}

TEST(Base64DecodeTest, DecodesTheStoredCredentialsAndToleratesJunk) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"cXR6OHZ5bjQ=", "qtz8vyn4"},
      {"cnQ1a2x2b2Fqd3phbmU=", "rt5klvoajwzane"},
      {"TWFu", "Man"},
      {"TWE=", "Ma"},
      {"TQ==", "M"},
      {"TWFuTW", "Man"},    // incomplete last group ignored
      {"!!TWFu\n", "Man"},  // bytes outside the alphabet between groups skipped
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Base64Decode(c.in), c.out) << c.in;
}

TEST(SubStrGbkTest, CountsDesktopBytesAndNeverEndsInsideACharacter) {
  struct Case {
    std::string text;
    int start;
    int count;
    std::string expected;
  } cases[] = {
      {"abcdef", 1, 3, "abc"},    {"ab   cd", 1, 5, "ab"},  // trailing spaces removed
      {"ab\t\n", 1, 4, "ab"},                               // and other bytes of 32 or below
      {"abc", 2, 10, "bc"},                                 // count past the end: the rest
      {"现金账户", 1, 4, "现金"},                           // two whole characters
      {"现金账户", 1, 3, "现"},                             // byte 3 starts 金: dropped
      {"a现金", 1, 2, "a"},                                 // byte 2 starts 现: dropped
      {"a现金", 1, 3, "a现"},     {"", 1, 5, ""},
      {"abc", 1, 0, ""},          {"a😀b", 1, 4, "a"},  // a four-byte character is never split
      {"a😀b", 1, 5, "a😀"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SubStrGbk(c.text, c.start, c.count), c.expected)
        << c.text << " " << c.start << " " << c.count;
  }
}

TEST(SubStrGbkTest, ResultNeverExceedsTheByteCount) {
  const std::string text = "工商银行 A股账户 现金 ａｂｃ";
  for (int count = 0; count < 30; ++count) {
    EXPECT_LE(DesktopByteLength(SubStrGbk(text, 1, count)), static_cast<std::size_t>(count));
  }
}

TEST(TrimTest, DropsBlanksAndControlCharactersAtBothEndsOnly) {
  EXPECT_EQ(Trim("  现 金\t\r\n"), "现 金");
  EXPECT_EQ(Trim(" \t "), "");
  EXPECT_EQ(Trim("a"), "a");
  EXPECT_EQ(Trim("　全角"), "　全角");  // an ideographic space is no blank byte
}

TEST(IfThenTest, ChoosesByCondition) {
  EXPECT_EQ(IfThen(true, 1, 2), 1);
  EXPECT_EQ(IfThen(false, std::string("a"), std::string("b")), "b");
}

TEST(SameTextTest, IgnoresCaseOfEveryLetter) {
  EXPECT_TRUE(SameText("Cash", "cASH"));
  EXPECT_TRUE(SameText("Émile", "éMILE"));
  EXPECT_TRUE(SameText("ＡＢ", "ａｂ"));
  EXPECT_FALSE(SameText("现金", "现钞"));
  EXPECT_LT(CompareText("apple", "Banana"), 0);
}

}  // namespace
}  // namespace quillo
