/*
 * Tests that a sent marker (a 64-digit lowercase hexadecimal hash line and a 16-digit run token
 * line, each ending in a newline) reads back from its own text, that texts of any other shape
 * parse to nothing, and that NewRunToken gives well-formed tokens that differ between calls.
 */
#include "sync/sent_marker.h"

#include <gtest/gtest.h>

#include <string>

namespace quillo {
namespace {

const std::string kHash(64, 'a');

TEST(SentMarkerTest, TheTextReadsBackAndNothingElseReadsAsAMarker) {
  // The hash is mostly leading zeros, so the round trip must keep every character rather than a
  // numeric value.
  const SentMarker marker{std::string(60, '0') + "9fe1", "0123456789abcdef"};
  const std::optional<SentMarker> back = ParseSentMarker(SentMarkerText(marker));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->file_hash, marker.file_hash);
  EXPECT_EQ(back->run_token, marker.run_token);

  // Each text breaks the shape in exactly one way, so each refusal pins one rule of the parser.
  for (const std::string& text : {std::string(),
                                  kHash + "\n0123456789abcdef",      // no line end
                                  kHash + "\n0123456789abcdef\n\n",  // one more line
                                  kHash + "0\n123456789abcdef\n",    // lines of other lengths
                                  std::string(64, 'A') + "\n0123456789abcdef\n",  // upper case
                                  kHash + "\n0123456789abcdeg\n",  // no hexadecimal digit
                                  kHash + " 0123456789abcdef\n"}) {
    EXPECT_FALSE(ParseSentMarker(text).has_value()) << text;
  }
}

TEST(SentMarkerTest, RunTokensAreSixteenHexadecimalDigitsAndDiffer) {
  const std::string first = NewRunToken();
  EXPECT_TRUE(ParseSentMarker(SentMarkerText({kHash, first})).has_value()) << first;
  // A second call must not repeat the first token.
  EXPECT_NE(NewRunToken(), first);
}

}  // namespace
}  // namespace quillo
