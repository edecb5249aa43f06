// Numbers as text never depend on the process locale: under a locale whose
// decimal separator is a comma they read and write with a period.
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "book/book_version.h"
#include "platform/currency.h"
#include "platform/format.h"
#include "support/comma_locale.h"

namespace quillo {
namespace {

// The expected texts match C-locale printf. For example, -0.125 with two decimals is an exact tie
// and prints as -0.12.
TEST(NumberText, WritesAsPrintfDoesInTheCLocale) {
  const struct {
    double value;
    char conversion;
    int precision;
    const char* text;
  } cases[] = {
      {2.5, 'g', 15, "2.5"},          {46356.8859056713, 'g', 15, "46356.8859056713"},
      {1e20, 'G', 15, "1E+20"},       {0.00001, 'g', 15, "1e-05"},
      {4.06, 'f', 2, "4.06"},         {-0.125, 'f', 2, "-0.12"},
      {1234567.0, 'f', 0, "1234567"}, {0.1, 'g', 17, "0.10000000000000001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberToText(c.value, c.conversion, c.precision), c.text) << c.text;
  }
}

// used counts the bytes consumed, including leading blanks and the sign. "1e" stops before the e,
// "+-1" reads nothing, and "1e-400" underflows to 0 yet consumes all 6 bytes.
TEST(NumberText, ReadsAsStrtodDoesInTheCLocale) {
  const struct {
    const char* text;
    double value;
    std::size_t used;
  } cases[] = {
      {"4.06", 4.06, 4}, {"  +2.5x", 2.5, 6}, {"-1e3", -1000, 4}, {".5", 0.5, 2}, {"5.", 5, 2},
      {"1e", 1, 1},      {"abc", 0, 0},       {"+-1", 0, 0},      {"", 0, 0},     {"1e-400", 0, 6},
  };
  for (const auto& c : cases) {
    // Starting from 99 makes sure the call sets used even when nothing is read.
    std::size_t used = 99;
    EXPECT_EQ(TextToNumber(c.text, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
  EXPECT_TRUE(std::isinf(TextToNumber("1e400")));
}

TEST(NumberText, ACommaLocaleChangesNothing) {
  // CommaLocale switches the process locale. If the locale is unavailable, the test stops with its
  // reason rather than passing vacuously.
  test::CommaLocale comma;
  ASSERT_TRUE(comma.Active()) << comma.Problem();
  EXPECT_EQ(NumberToText(2.5, 'g', 15), "2.5");
  EXPECT_EQ(TextToNumber("4.06"), 4.06);
  EXPECT_EQ(Format("Content=%g", {2.5}), "Content=2.5");
  EXPECT_EQ(Format("%.2f|%s", {4.06, 0.5}), "4.06|0.5");
  EXPECT_EQ(Format("%g", {std::string("2.5")}), "2.5");
  EXPECT_EQ(BookVersionNumber("4.06"), 40600);
  // Currency's raw unit is a ten-thousandth, so 12.5 is 125000.
  EXPECT_EQ(Currency::Parse("12.5"), Currency::FromRaw(125000));
  EXPECT_EQ(Currency::FromDouble(0.00005), Currency::FromRaw(0));
  EXPECT_EQ(Currency::FromDouble(1.00015), Currency::FromRaw(10002));
}

}  // namespace
}  // namespace quillo
