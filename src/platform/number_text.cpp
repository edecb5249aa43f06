/*
 * Converts numbers to and from text with std::to_chars and std::from_chars, which never consult
 * the locale. Parse adds what strtod does and from_chars does not: leading white space, a plus
 * sign, and a result on overflow or underflow.
 */
#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace quillo {
namespace {

bool Blank(char c) {
  // These are the characters that isspace accepts in the C locale.
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <typename Number>
Number Parse(std::string_view text, std::size_t* used) {
  // Cleared first, so every early return reports that no characters were read.
  if (used != nullptr) *used = 0;
  std::size_t i = 0;
  while (i < text.size() && Blank(text[i])) ++i;
  bool negative = false;
  // The sign is taken here because from_chars does not accept '+'.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // A second sign is no number.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) return 0;
  Number value = 0;
  const char* begin = text.data() + i;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
  if (stop == begin) return 0;
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves the value alone: tell overflow from underflow by
    // the exponent's sign, as strtod answers them.
    const std::string_view digits(begin, static_cast<std::size_t>(stop - begin));
    const std::size_t e = digits.find_first_of("eE");
    // Example: "1e-400" counts as tiny and gives 0, while "1e400" gives infinity; either is
    // negated afterwards for a leading minus.
    const bool tiny = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
    value = tiny ? Number(0) : std::numeric_limits<Number>::infinity();
  }
  // The count includes skipped blanks and the sign: "  -2.5x" reads 6 characters and gives -2.5.
  if (used != nullptr) *used = static_cast<std::size_t>(stop - text.data());
  return negative ? -value : value;
}

}  // namespace

std::string NumberToText(double value, char conversion, int precision) {
  const bool upper = conversion == 'G' || conversion == 'F' || conversion == 'E';
  std::chars_format format = std::chars_format::general;
  if (conversion == 'f' || conversion == 'F') format = std::chars_format::fixed;
  if (conversion == 'e' || conversion == 'E') format = std::chars_format::scientific;
  // A negative precision means 6, as with printf.
  if (precision < 0) precision = 6;
  // The 400 extra bytes cover the integer digits of the largest double in fixed form; when
  // conversion fails, the result is empty.
  std::string text(static_cast<std::size_t>(precision) + 400, '\0');
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
  text.resize(error == std::errc() ? static_cast<std::size_t>(end - text.data()) : 0);
  for (char& c : text) {
    // Uppercasing changes exponents and special values alike: 1234.5 with 'E' and precision 2
    // gives "1.23E+03", and infinity gives "INF".
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

double TextToNumber(std::string_view text, std::size_t* used) {
  return Parse<double>(text, used);
}

long double TextToLongNumber(std::string_view text, std::size_t* used) {
  return Parse<long double>(text, used);
}

}  // namespace quillo
