/*
 * Fills a printf-like template from a list of typed arguments, converting each argument to what
 * its placeholder asks for, whatever type the argument holds. Format scans the template once,
 * reads an optional '-', a width and a precision, then branches on the letter. Helpers convert the
 * variant to text, integer or double and pad the result to the width. Arguments are consumed in
 * order. A placeholder with no argument left, or one cut off at the end of the template, is copied
 * as written. An unknown letter is also copied as written and consumes no argument.
 */
#include "platform/format.h"
#include "platform/number_text.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace quillo {
namespace {

std::string FormatGeneral(double value, int precision) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // The exponent is written without "+" and without leading zeros ("1E20",
  // "1E-5"), as the desktop program writes it.
  std::string text = NumberToText(value, 'G', precision);
  const std::size_t e = text.find('E');
  if (e != std::string::npos) {
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    std::string sign;
    // Only a minus sign is kept. The loop below strips zeros but leaves one digit, so "E+00"
    // becomes "E0".
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
      if (exponent[0] == '-') sign = "-";
      exponent.erase(0, 1);
    }
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    text = mantissa + "E" + sign + exponent;
  }
  return text;
}

std::string AsText(const FormatArg& arg) {
  const auto& v = arg.Value();
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  return FormatGeneral(std::get<double>(v), 15);
}

std::int64_t AsInteger(const FormatArg& arg) {
  const auto& v = arg.Value();
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) {
    if (std::isnan(*d)) return 0;
    // Values outside the int64 range are clamped before the cast, because that cast is undefined.
    // Otherwise the cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (*d >= 9.2e18) return INT64_MAX;
    if (*d <= -9.2e18) return INT64_MIN;
    return static_cast<std::int64_t>(*d);
  }
  const std::string& s = std::get<std::string>(v);
  char* end = nullptr;
  const long long parsed = std::strtoll(s.c_str(), &end, 10);
  // strtoll reads a leading integer, so "12abc" gives 12. Text with no digits gives 0.
  return end != s.c_str() ? parsed : 0;
}

double AsDouble(const FormatArg& arg) {
  const auto& v = arg.Value();
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  return TextToNumber(std::get<std::string>(v));
}

std::string Pad(std::string text, int width, bool left) {
  // Text already at or past the width is left whole, never cut.
  if (width > 0 && static_cast<int>(text.size()) < width) {
    const std::string fill(static_cast<std::size_t>(width) - text.size(), ' ');
    text = left ? text + fill : fill + text;
  }
  return text;
}

}  // namespace

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  const std::vector<FormatArg> list(args);
  std::size_t next = 0;
  std::string out;
  out.reserve(format.size() + 32);
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    const std::size_t start = i;
    std::size_t j = i + 1;
    if (j < format.size() && format[j] == '%') {
      out += '%';
      i = j;
      continue;
    }
    bool left = false;
    if (j < format.size() && format[j] == '-') {
      left = true;
      ++j;
    }
    int width = 0;
    // Width reading stops once the value reaches 1000. For "%99999d", 9999 is read and the last
    // '9' becomes the letter, which the default case copies as written.
    while (j < format.size() && format[j] >= '0' && format[j] <= '9' && width < 1000) {
      width = width * 10 + (format[j++] - '0');
    }
    int precision = -1;
    if (j < format.size() && format[j] == '.') {
      precision = 0;
      ++j;
      while (j < format.size() && format[j] >= '0' && format[j] <= '9' && precision < 100) {
        precision = precision * 10 + (format[j++] - '0');
      }
    }
    // This copies the placeholder with its letter, if there is one. For example, "%5d" with no
    // arguments left stays "%5d".
    if (j >= format.size() || next >= list.size()) {
      out.append(format.substr(start, j - start + (j < format.size() ? 1 : 0)));
      i = j;
      continue;
    }
    const char kind = format[j];
    std::string piece;
    switch (kind) {
      case 's':
      case 'S':
        piece = AsText(list[next++]);
        // The precision cuts the text in bytes.
        if (precision >= 0 && static_cast<int>(piece.size()) > precision) piece.resize(precision);
        break;
      case 'd':
      case 'u':
        piece = std::to_string(AsInteger(list[next++]));
        break;
      case 'x':
      case 'X': {
        char buffer[32];
        // Negative integers print as their 64-bit two's complement, so -1 gives ffffffffffffffff.
        std::snprintf(buffer, sizeof buffer, kind == 'x' ? "%llx" : "%llX",
                      static_cast<unsigned long long>(AsInteger(list[next++])));
        piece = buffer;
        break;
      }
      case 'f':
      case 'n': {
        piece = NumberToText(AsDouble(list[next++]), 'f', precision < 0 ? 2 : precision);
        break;
      }
      case 'g':
      case 'e':
        // A precision of 0 also means 15 significant digits. 'e' is written the same way as 'g'.
        piece = FormatGeneral(AsDouble(list[next++]), precision <= 0 ? 15 : precision);
        break;
      default:
        out.append(format.substr(start, j - start + 1));
        i = j;
        continue;
    }
    out += Pad(piece, width, left);
    i = j;
  }
  return out;
}

}  // namespace quillo
