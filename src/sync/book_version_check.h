#pragma once

#include <string>

namespace quillo {

// The message that refuses a book of structure version `version` (as the
// open left it); empty when the run accepts it: 4.4 <= version < 6.0. A text
// that is not a number counts as version 0.
std::string UnsupportedBookVersionMessage(const std::string& version);

}  // namespace quillo
