/*
 * Tests the fixed-point Currency type, which keeps each value as a raw integer of ten-thousandths.
 * The tests cover conversion from doubles with ties to even, the edge of the accepted range, exact
 * sums, and the text forms.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/currency.h"

namespace quillo {
namespace {

// Raw is the value times 10000, with ties going to even. 0.00005 gives 0.5 units and rounds to 0,
// while 0.00015 gives 1.5 and rounds to 2. NaN and out-of-range values give no value.
TEST(CurrencyTest, DoublesRoundToFourDecimalsHalfToEven) {
  struct Case {
    double value;
    std::int64_t raw;
  } cases[] = {
      {0.1, 1000},
      {1.23455, 12346},  // 12345.5 units: to even
      {1.23465, 12346},
      {-1.23455, -12346},
      {0.00005, 0},
      {0.00015, 2},
      {123456789.1234, 1234567891234},
      {-0.0001, -1},
      {0.0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Currency::FromDouble(c.value)->Raw(), c.raw) << c.value;
  EXPECT_FALSE(Currency::FromDouble(NAN).has_value());
  EXPECT_FALSE(Currency::FromDouble(1e300).has_value());
}

// Whole numbers take a shorter way; the edge of the range stays where it is.
TEST(CurrencyTest, WholeNumbersScaleExactlyUpToTheRangeEdge) {
  struct Case {
    double value;
    std::int64_t raw;
  } cases[] = {
      {-0.0, 0},
      {1.0, 10000},
      {-7.0, -70000},
      {123456789012345.0, 1234567890123450000},
      {920000000000000.0, 9200000000000000000},
      {-920000000000000.0, -9200000000000000000},
  };
  for (const auto& c : cases) EXPECT_EQ(Currency::FromDouble(c.value)->Raw(), c.raw) << c.value;
  // One past 920000000000000 is already refused, even though its raw value would still fit below
  // the int64 maximum.
  EXPECT_FALSE(Currency::FromDouble(920000000000001.0).has_value());
  EXPECT_FALSE(Currency::FromDouble(-920000000000001.0).has_value());
  EXPECT_FALSE(Currency::FromDouble(1e15).has_value());
}

TEST(CurrencyTest, SumsAreExact) {
  Currency sum;
  // Adding 0.1 ten times as raw 1000 each gives exactly 10000, whereas summing the doubles would
  // not land exactly on 1.0.
  for (int i = 0; i < 10; ++i) sum += *Currency::FromDouble(0.1);
  EXPECT_EQ(sum, Currency::FromRaw(10000));
  EXPECT_EQ(sum.ToDouble(), 1.0);
}

TEST(CurrencyTest, Text) {
  struct Case {
    std::int64_t raw;
    const char* text;
  } cases[] = {{125000, "12.5"}, {-1, "-0.0001"}, {30000, "3"}, {0, "0"}, {-123456, "-12.3456"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Currency::FromRaw(c.raw).ToString(), c.text);
    EXPECT_EQ(Currency::Parse(c.text)->Raw(), c.raw);
  }
  EXPECT_FALSE(Currency::Parse("12a").has_value());
  EXPECT_FALSE(Currency::Parse("").has_value());
  // 2.00005 is 20000.5 units, and the tie goes to the even 20000, giving 2.0.
  EXPECT_DOUBLE_EQ(RoundToCurrency(2.00005), 2.0);
}

}  // namespace
}  // namespace quillo
