#pragma once

#include <optional>
#include <string>

#include "book/lf_query.h"

namespace quillo {

// What a run writes into the working folder just before it sends a new
// handheld file, and removes once the book has kept its side of the run: the
// SHA-256 of the file sent (64 hexadecimal digits) and a token of the run (16
// hexadecimal digits) that the run also writes into the book, inside its
// transaction. A marker found later means the run did not finish: when the
// book holds its token, the commit went through and only the removal was
// missed; otherwise the device may hold a file the book never agreed to.
struct SentMarker {
  std::string file_hash;
  std::string run_token;
};

// A new run token: 64 random bits in hexadecimal.
std::string NewRunToken();

// The marker file's text: the hash and the token, one line each.
std::string SentMarkerText(const SentMarker& marker);
// The marker in `text`, or nothing when it is not a marker's text.
std::optional<SentMarker> ParseSentMarker(const std::string& text);

// The marker file at `path`, or nothing when there is none or it cannot be
// read as one.
std::optional<SentMarker> ReadSentMarker(const std::string& path);
// Writes the marker file whole (atomically); false when that failed.
bool WriteSentMarker(const std::string& path, const SentMarker& marker);

// The run token kept in the book (SynSettings, kSentTokenRow): empty when
// there is none.
std::string ReadSentToken(TLfQuery& query);
// Stores `token` as the book's run token; false when a statement failed.
bool WriteSentToken(TLfQuery& query, const std::string& token);
// Removes the book's run token.
void DeleteSentToken(TLfQuery& query);

}  // namespace quillo
