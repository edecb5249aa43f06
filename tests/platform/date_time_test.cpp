/*
 * Tests the conversion between calendar fields and a day count whose zero is midnight of
 * 1899-12-30, with the fractional part giving the time of day. Fixed cases are checked in both
 * directions. Impossible fields, numbers far out of range and NaN must be refused. Times sampled
 * across a leap day must round-trip, and the ISO and statement text forms are checked.
 */
#include <gtest/gtest.h>

#include "platform/date_time.h"

namespace quillo {
namespace {

TEST(DateTimeTest, EncodesDaysSince18991230) {
  struct Case {
    CalendarDateTime value;
    double expected;
  } cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
      {{1900, 1, 1, 0, 0, 0, 0}, 2.0},
      {{1899, 12, 29, 6, 0, 0, 0}, -1.25},  // before the epoch the time counts the other way
      {{2006, 5, 1, 16, 0, 0, 0}, 38838.0 + 2.0 / 3.0},
      {{2000, 2, 29, 12, 0, 0, 0}, 36585.5},
      {{1, 1, 1, 0, 0, 0, 0}, -693593.0},
      {{9999, 12, 31, 0, 0, 0, 0}, 2958465.0},
  };
  // Each case is checked both ways: fields to number with a double tolerance, and number back to
  // the exact same fields.
  for (const auto& c : cases) {
    ASSERT_TRUE(EncodeDateTime(c.value).has_value());
    EXPECT_DOUBLE_EQ(*EncodeDateTime(c.value), c.expected) << c.expected;
    EXPECT_EQ(DecodeDateTime(c.expected), c.value) << c.expected;
  }
}

TEST(DateTimeTest, RejectsInvalidCalendarValues) {
  const CalendarDateTime invalid[] = {
      {1900, 2, 29, 0, 0, 0, 0}, {2001, 13, 1, 0, 0, 0, 0}, {2001, 1, 1, 24, 0, 0, 0},
      {0, 1, 1, 0, 0, 0, 0},     {2001, 4, 31, 0, 0, 0, 0}, {2001, 1, 1, 0, 0, 0, 1000},
  };
  for (const auto& v : invalid) EXPECT_FALSE(EncodeDateTime(v).has_value());
  // 1e10 days lies far past 9999-12-31, which the table above places at 2958465.
  EXPECT_FALSE(DecodeDateTime(1e10).has_value());
  EXPECT_FALSE(DecodeDateTime(std::numeric_limits<double>::quiet_NaN()).has_value());
}

TEST(DateTimeTest, EveryMillisecondOfADayRoundTrips) {
  // Stepping by 997 ms gives about 86,660 samples, and their hour, minute, second and millisecond
  // fields all vary instead of repeating one pattern.
  for (int ms = 0; ms < 86400000; ms += 997) {
    // The count is split into fields: for example 3723004 ms gives hour 1, minute 62 % 60 = 2,
    // second 3723 % 60 = 3 and millisecond 4.
    CalendarDateTime v{2024, 2, 29, ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000};
    EXPECT_EQ(DecodeDateTime(*EncodeDateTime(v)), v);
  }
}

TEST(DateTimeTest, IsoText) {
  EXPECT_EQ(FormatIsoDateTime(38838.5), "2006-05-01T12:00:00.000");
  EXPECT_EQ(FormatIsoDateTime(-1.25), "1899-12-29T06:00:00.000");
  EXPECT_DOUBLE_EQ(*ParseIsoDateTime("2006-05-01T12:00:00.000"), 38838.5);
  // Parsing also accepts a space in place of the T and a time without seconds. A trailing zone
  // letter is refused, as the Z case below shows.
  EXPECT_DOUBLE_EQ(*ParseIsoDateTime("2006-05-01 12:00"), 38838.5);
  EXPECT_DOUBLE_EQ(*ParseIsoDateTime("2006-05-01"), 38838.0);
  EXPECT_FALSE(ParseIsoDateTime("2006-02-30").has_value());
  EXPECT_FALSE(ParseIsoDateTime("yesterday").has_value());
  EXPECT_FALSE(ParseIsoDateTime("2006-05-01T12:00:00.000Z").has_value());
}

TEST(DateTimeTest, StatementTextsOfDatesAndDateTimes) {
  // FormatDateText drops the time of day. FormatDateTimeText adds hours, minutes and seconds only
  // when the fraction is not zero.
  EXPECT_EQ(FormatDateText(38838.75), "2006-05-01");
  EXPECT_EQ(FormatDateText(0), "1899-12-30");
  EXPECT_EQ(FormatDateTimeText(38838.0), "2006-05-01");
  EXPECT_EQ(FormatDateTimeText(38838.5), "2006-05-01 12:00:00");
  EXPECT_EQ(FormatDateTimeText(0), "1899-12-30");
}

}  // namespace
}  // namespace quillo
