#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace quillo {
namespace {

// The published digests of the standard's examples and of a well-known
// sentence.
TEST(Sha256Test, KnownDigests) {
  const struct {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"The quick brown fox jumps over the lazy dog",
       "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Sha256Hex(c.input), c.digest) << c.input.size();
}

// Lengths around the block and padding edges, fed whole and in uneven pieces,
// give one digest; inputs one byte apart give different ones.
TEST(Sha256Test, PiecesMakeTheSameDigestAsTheWhole) {
  std::string previous;
  for (const std::size_t length : {1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000}) {
    std::string input;
    for (std::size_t i = 0; i < length; ++i) input += static_cast<char>(i * 7 + 3);
    const std::string whole = Sha256Hex(input);
    for (const std::size_t piece : {1, 3, 63, 64, 65}) {
      Sha256 hash;
      for (std::size_t at = 0; at < input.size(); at += piece) hash.Update(input.substr(at, piece));
      EXPECT_EQ(DigestHex(hash.Finish()), whole) << length << " in pieces of " << piece;
    }
    EXPECT_NE(whole, previous) << length;
    previous = whole;
  }
}

}  // namespace
}  // namespace quillo
