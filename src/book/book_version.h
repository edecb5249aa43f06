#pragma once

#include <string>
#include <vector>

namespace quillo {

// The structure version a new book carries.
inline constexpr const char* kCurrentBookVersion = "5.0";

// The version number of a structure version text: the text read as a decimal
// number, times 10000, rounded to the nearest integer with ties to even
// ("4.06" gives 40600). Leading and trailing blanks are allowed; anything else
// that is not a number (also an empty text) throws std::invalid_argument.
int BookVersionNumber(const std::string& version);

// The structure versions the upgrade chain knows, oldest first: "4.0",
// "4.03", "4.04", "4.06", "4.1" ... "4.9", "5.0".
const std::vector<std::string>& KnownBookVersions();

// True when `version` is one of KnownBookVersions.
bool IsKnownBookVersion(const std::string& version);

}  // namespace quillo
