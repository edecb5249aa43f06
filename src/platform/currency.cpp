#include "platform/currency.h"
#include "platform/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quillo {
namespace {

// Scales by 10000 in extended precision and rounds half to even. The scaled
// value is taken from the shortest decimal text of the double, so 0.00005
// (really 0.0000500000000000000024) rounds as the 0.5 units a person wrote.
std::optional<std::int64_t> ScaleAndRound(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // A whole number of at most 15 digits is its own shortest text and scales
  // exactly, so the result is known without the text (most amounts a book
  // writes are 0 or whole).
  if (std::fabs(value) <= 9.2e14 && std::trunc(value) == value) {
    return static_cast<std::int64_t>(value) * 10000;
  }
  const std::string shortest = NumberToText(value, 'g', 15);
  long double scaled = TextToLongNumber(shortest) * 10000.0L;
  if (std::fabs(static_cast<double>(value) - TextToNumber(shortest)) > 0.0) {
    scaled = static_cast<long double>(value) * 10000.0L;  // more than 15 digits: use it as is
  }
  const long double rounded = std::nearbyintl(scaled);  // the default mode rounds half to even
  if (rounded > 9.2e18L || rounded < -9.2e18L) return std::nullopt;
  return static_cast<std::int64_t>(rounded);
}

}  // namespace

std::optional<Currency> Currency::FromDouble(double value) {
  const auto raw = ScaleAndRound(value);
  if (!raw) return std::nullopt;
  return Currency(*raw);
}

std::optional<Currency> Currency::Parse(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  const double value = TextToNumber(text, &used);
  if (used != text.size()) return std::nullopt;
  return FromDouble(value);
}

std::string Currency::ToString() const {
  const bool negative = raw_ < 0;
  const std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(-(raw_ + 1)) + 1 : static_cast<std::uint64_t>(raw_);
  std::string text = std::to_string(magnitude / 10000);
  std::uint64_t fraction = magnitude % 10000;
  if (fraction != 0) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04llu", static_cast<unsigned long long>(fraction));
    std::string f = digits;
    while (!f.empty() && f.back() == '0') f.pop_back();
    text += "." + f;
  }
  return negative ? "-" + text : text;
}

double RoundToCurrency(double value) {
  const auto raw = ScaleAndRound(value);
  return raw ? static_cast<double>(*raw) / 10000.0 : value;
}

}  // namespace quillo
