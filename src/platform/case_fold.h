#pragma once

#include <string>
#include <string_view>

namespace quillo {

// `utf8` with every letter folded to lower case (all of Unicode, not only
// ASCII: 'É' and 'é', full-width 'Ａ' and 'ａ' fold alike). Used wherever text
// is compared with letter case ignored.
std::string FoldCase(std::string_view utf8);

// Equality with letter case ignored.
bool SameText(std::string_view a, std::string_view b);

// Three-way comparison of the folded texts (negative, zero, positive).
int CompareText(std::string_view a, std::string_view b);

}  // namespace quillo
