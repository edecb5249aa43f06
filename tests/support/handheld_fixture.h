#pragma once

#include <string>

namespace quillo::test {

// The bytes of a handheld ledger file built from its JSON form; a JSON text
// the builder refuses fails the calling test.
std::string HandheldFileFromJson(const std::string& json);

// The JSON form of a handheld ledger file; a file that does not read fails
// the calling test.
std::string HandheldFileToJson(const std::string& bytes);

}  // namespace quillo::test
