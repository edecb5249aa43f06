/*
 * Builds, parses, reads and writes the sent-marker file, and keeps the book's copy of the run
 * token in the sync settings. The marker text is two lines of fixed length: a 64-digit hash and a
 * 16-digit token, each followed by a line feed. Parsing checks that shape and the lowercase
 * hexadecimal digits, and reading feeds the first bytes of the file to it. The token from
 * NewRunToken is what both the marker and WriteSentToken store, so a marker can be matched against
 * ReadSentToken.
 */
#include "sync/sent_marker.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "platform/file_io.h"
#include "platform/format.h"
#include "platform/sha256.h"
#include "sync/sync_settings.h"

namespace quillo {
namespace {

constexpr std::size_t kHashDigits = 64;
constexpr std::size_t kTokenDigits = 16;

bool IsHex(const std::string& text, std::size_t digits) {
  return text.size() == digits && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

std::string NewRunToken() {
  // 64 random bits, spread over a digest's bytes: the first eight make the
  // token.
  std::random_device source;
  Sha256::Digest bits{};
  // kTokenDigits / 2 is 8, so i takes 0 and 4: two 32-bit words fill bytes 0 to 7, low byte first,
  // and the other digest bytes stay zero.
  for (std::size_t i = 0; i < kTokenDigits / 2; i += 4) {
    const std::uint32_t word = source();
    for (std::size_t j = 0; j < 4; ++j) bits[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
  }
  // Eight bytes give sixteen hexadecimal digits; the zeroed rest of the digest is cut off.
  return DigestHex(bits).substr(0, kTokenDigits);
}

std::string SentMarkerText(const SentMarker& marker) {
  return marker.file_hash + "\n" + marker.run_token + "\n";
}

std::optional<SentMarker> ParseSentMarker(const std::string& text) {
  // A marker is exactly 64 + 1 + 16 + 1 = 82 characters, with a line feed after the hash and at
  // the end.
  if (text.size() != kHashDigits + 1 + kTokenDigits + 1 || text[kHashDigits] != '\n' ||
      text.back() != '\n') {
    return std::nullopt;
  }
  SentMarker marker{text.substr(0, kHashDigits), text.substr(kHashDigits + 1, kTokenDigits)};
  // Only 0-9 and a-f are accepted, so uppercase digits make the text no marker.
  if (!IsHex(marker.file_hash, kHashDigits) || !IsHex(marker.run_token, kTokenDigits)) {
    return std::nullopt;
  }
  return marker;
}

std::optional<SentMarker> ReadSentMarker(const std::string& path) {
  // One byte more than a marker holds: a longer file is no marker.
  const std::optional<std::string> text = ReadFileStart(path, kHashDigits + kTokenDigits + 3);
  if (!text) return std::nullopt;
  return ParseSentMarker(*text);
}

bool WriteSentMarker(const std::string& path, const SentMarker& marker) {
  return WriteFileAtomically(path, SentMarkerText(marker));
}

std::string ReadSentToken(TLfQuery& query) {
  return ReadSyncSetting(query, kSentTokenRow).value_or(std::string());
}

bool WriteSentToken(TLfQuery& query, const std::string& token) {
  // The token is wrapped in single quotes as an SQL string literal for the settings row.
  return WriteSyncSetting(query, kSentTokenRow, "'" + token + "'");
}

void DeleteSentToken(TLfQuery& query) {
  DeleteSyncSetting(query, kSentTokenRow);
}

}  // namespace quillo
