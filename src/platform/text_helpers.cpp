/*
 * Small text helpers: quote doubling for database statements, a tolerant base64 decoder, trimming,
 * and a substring counted in bytes of the desktop code page that never splits a character.
 */
#include "platform/text_helpers.h"

#include <string_view>

#include "platform/code_page.h"

namespace quillo {
namespace {

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

// '=' sits at index 64, so inside a group it counts as a group byte and is not skipped.
int Base64Value(char c) {
  const std::size_t pos = kBase64Alphabet.find(c);
  return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

char Byte(int value) {
  // The value is folded into 0..255 even when negative: -1 gives 255 and 300 gives 44.
  return static_cast<char>(((value % 256) + 256) % 256);
}

}  // namespace

std::string DoubleQuotes(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (const char c : text) {
    out += c;
    // Each quote is written twice: a"b becomes a""b.
    if (c == '"') out += '"';
  }
  return out;
}

std::string Base64Decode(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (Base64Value(text[i]) < 0) {
      ++i;
      continue;
    }
    // Fewer than four bytes left means the last group is incomplete, so decoding stops.
    if (i + 4 > text.size()) break;
    const int v0 = Base64Value(text[i]);
    const int v1 = Base64Value(text[i + 1]);
    const int v2 = Base64Value(text[i + 2]);
    const int v3 = Base64Value(text[i + 3]);
    // Integer division of a negative value rounds toward zero, as the
    // original arithmetic did for the (never occurring) byte outside the
    // alphabet inside a group.
    out += Byte(v0 * 4 + v1 / 16);
    // A '=' in the third place yields one byte, a '=' only in the fourth yields two.
    if (text[i + 2] != '=') {
      out += Byte((v1 % 16) * 16 + v2 / 4);
      if (text[i + 3] != '=') out += Byte((v2 % 4) * 64 + v3);
    }
    i += 4;
  }
  return out;
}

std::string SubStrGbk(const std::string& text, int start, int count) {
  if (text.empty() || count <= 0) return {};
  const std::string desktop = Utf8ToDesktop(text);
  // A start of 0 or below is treated as 1.
  const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
  if (from >= desktop.size()) return {};
  const std::size_t to = std::min(desktop.size(), from + static_cast<std::size_t>(count));
  // Walk whole characters from the beginning of the text, so a multi-byte
  // character is recognised by its first byte.
  std::size_t pos = 0;
  std::size_t begin = std::string::npos;
  std::size_t end = from;
  while (pos < to) {
    std::size_t width = DesktopCharLength(desktop, pos);
    // A width of 0 takes the rest of the text as one piece, so the loop always moves forward.
    if (width == 0) width = desktop.size() - pos;
    if (pos >= from && begin == std::string::npos) begin = pos;
    // With "a" followed by a two-byte character, start 1 and count 2 give to = 2; the character
    // spans 1..3, so the loop stops there and the result is "a".
    if (pos + width > to) break;
    pos += width;
    if (begin != std::string::npos) end = pos;
  }
  // Nothing begins at or after `from` within the range, so the result is empty.
  if (begin == std::string::npos) return {};
  while (end > begin && static_cast<unsigned char>(desktop[end - 1]) <= 32) --end;
  return DesktopToUtf8(std::string_view(desktop).substr(begin, end - begin));
}

std::string Trim(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

}  // namespace quillo
