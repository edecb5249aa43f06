#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace quillo {

// One value of the book as the engine stores it: NULL, an integer, a double
// (dates and currency included) or a text (UTF-8). Blobs are kept as bytes in
// a text.
class DbValue {
 public:
  struct Null {
    bool operator==(const Null&) const = default;
  };

  DbValue() = default;
  DbValue(std::int64_t v) : v_(v) {}
  DbValue(int v) : v_(static_cast<std::int64_t>(v)) {}
  DbValue(double v) : v_(v) {}
  DbValue(std::string v) : v_(std::move(v)) {}
  DbValue(const char* v) : v_(std::string(v)) {}

  bool IsNull() const { return std::holds_alternative<Null>(v_); }
  bool IsInteger() const { return std::holds_alternative<std::int64_t>(v_); }
  bool IsFloat() const { return std::holds_alternative<double>(v_); }
  bool IsText() const { return std::holds_alternative<std::string>(v_); }
  bool IsNumber() const { return IsInteger() || IsFloat(); }

  std::int64_t Integer() const { return std::get<std::int64_t>(v_); }
  double Float() const { return std::get<double>(v_); }
  const std::string& Text() const { return std::get<std::string>(v_); }
  // A number as a double (0 for NULL or text).
  double NumberOrZero() const {
    return IsInteger() ? static_cast<double>(Integer()) : IsFloat() ? Float() : 0.0;
  }

  bool operator==(const DbValue&) const = default;

 private:
  std::variant<Null, std::int64_t, double, std::string> v_;
};

}  // namespace quillo
