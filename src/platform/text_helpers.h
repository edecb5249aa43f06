#pragma once

#include <string>

#include "platform/case_fold.h"

namespace quillo {

// Every double quote doubled, for user text placed between double quotes in
// a database statement.
std::string DoubleQuotes(const std::string& text);

// Decodes base64 text the tolerant way the stored credentials need: bytes
// outside the alphabet between groups are skipped, an incomplete last group is
// ignored, and each output byte is taken modulo 256.
std::string Base64Decode(const std::string& text);

// At most `count` bytes of the desktop form of `text` from the 1-based byte
// position `start`, never ending in the first byte of a multi-byte character,
// with trailing bytes of value 32 or below removed. Counting happens in the
// desktop code page; the result is UTF-8 again. A start inside a character
// skips that character's remaining bytes.
std::string SubStrGbk(const std::string& text, int start, int count);

// `text` without the bytes of value 32 or below at both ends (spaces,
// tabs, line breaks and other control characters).
std::string Trim(const std::string& text);

// Choose one of two values by a condition.
inline int IfThen(bool condition, int when_true, int when_false) {
  return condition ? when_true : when_false;
}
inline std::string IfThen(bool condition, const std::string& when_true,
                          const std::string& when_false) {
  return condition ? when_true : when_false;
}

}  // namespace quillo
