#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace quillo {

// One argument of Format: an integer, a floating-point number or a text.
class FormatArg {
 public:
  FormatArg(int v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(long v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(long long v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(unsigned v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(unsigned long v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(const char* v) : value_(std::string(v)) {}
  FormatArg(std::string v) : value_(std::move(v)) {}
  FormatArg(std::string_view v) : value_(std::string(v)) {}

  const std::variant<std::int64_t, double, std::string>& Value() const { return value_; }

 private:
  std::variant<std::int64_t, double, std::string> value_;
};

// printf-like formatting with the desktop program's conventions:
//   %s, %S  text (a number is written in its shortest text form)
//   %d      integer (a float is truncated)
//   %f      fixed-point, 2 decimals unless a precision is given
//   %g      general form, up to 15 significant digits, no trailing zeros
//   %x      hexadecimal
//   %%      a percent sign
// Width ("%5d"), left alignment ("%-5s") and precision ("%.4f") are honoured.
// A placeholder without an argument stays as written; nothing is undefined.
std::string Format(std::string_view format, std::initializer_list<FormatArg> args);

}  // namespace quillo
