#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillo {

// Numbers as text in one form whatever the process locale (a windowed
// program takes the user's, where the decimal separator may be a comma): a
// period as the decimal separator, no grouping.

// What printf writes for `value` with "%.*g", "%.*G", "%.*f", "%.*F", "%.*e"
// or "%.*E" (the `conversion` letter) and `precision`, as in the C locale.
std::string NumberToText(double value, char conversion, int precision);

// The number at the start of `text` as strtod reads it in the C locale:
// leading white space skipped, an optional sign, a decimal number with an
// optional exponent, or "inf"/"infinity"/"nan" (letter case aside); no
// hexadecimal forms. `used` gets how many characters were read (0 when no
// number starts there, and the result is 0 then). A value too large for a
// double is an infinity of its sign; one too small is 0.
double TextToNumber(std::string_view text, std::size_t* used = nullptr);
long double TextToLongNumber(std::string_view text, std::size_t* used = nullptr);

}  // namespace quillo
