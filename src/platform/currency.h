#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace quillo {

// A money amount with four decimals, held as the value times 10000. Doubles
// become currency rounded to the nearest unit of 0.0001, halves to even.
class Currency {
 public:
  constexpr Currency() = default;

  static constexpr Currency FromRaw(std::int64_t raw) { return Currency(raw); }
  // Nothing when the value is not finite or does not fit.
  static std::optional<Currency> FromDouble(double value);
  // A decimal text ("-12.3456", "7", "1e3"); extra decimals are rounded half
  // to even. Nothing when the text is not a number or does not fit.
  static std::optional<Currency> Parse(const std::string& text);

  constexpr std::int64_t Raw() const { return raw_; }
  double ToDouble() const { return static_cast<double>(raw_) / 10000.0; }
  // The shortest decimal text: "12.5", "-0.0001", "3".
  std::string ToString() const;

  constexpr auto operator<=>(const Currency&) const = default;
  constexpr Currency operator+(Currency other) const { return Currency(raw_ + other.raw_); }
  constexpr Currency operator-(Currency other) const { return Currency(raw_ - other.raw_); }
  constexpr Currency operator-() const { return Currency(-raw_); }
  Currency& operator+=(Currency other) {
    raw_ += other.raw_;
    return *this;
  }
  Currency& operator-=(Currency other) {
    raw_ -= other.raw_;
    return *this;
  }

 private:
  constexpr explicit Currency(std::int64_t raw) : raw_(raw) {}
  std::int64_t raw_ = 0;
};

// The value without its sign.
constexpr Currency Abs(Currency value) {
  return value < Currency() ? -value : value;
}

// Rounds a double to 4 decimals, halves to even (the value a currency column
// stores for it).
double RoundToCurrency(double value);

}  // namespace quillo
