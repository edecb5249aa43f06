/*
 * Checks a 16-byte time record and its conversion to and from TDateTime. The record is eight
 * little-endian 16-bit words in the order year, month, day of week, day, hour, minute, second,
 * milliseconds. Reading ignores the stored day of week and writing computes it. Conversion fails,
 * giving an empty optional, when any field is out of range.
 */
#include "handheld/system_time.h"

#include <gtest/gtest.h>

#include <array>

namespace quillo {
namespace {

TEST(SystemTime, BytesAreEightLittleEndianWordsInLayoutOrder) {
  std::array<std::uint8_t, 16> bytes{};
  WriteSystemTime(bytes.data(), {2005, 3, 5, 4, 15, 30, 12, 500});
  // 2005 is 0x07D5, stored low byte first as D5 07. 500 ms is 0x01F4, stored as F4 01.
  const std::array<std::uint8_t, 16> expected = {0xD5, 0x07, 3,  0, 5,  0, 4,    0,
                                                 15,   0,    30, 0, 12, 0, 0xF4, 0x01};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(ReadSystemTime(bytes.data()), (SystemTime{2005, 3, 5, 4, 15, 30, 12, 500}));
}

TEST(SystemTime, ConvertsBothWaysWithMillisecondsAndDayOfWeek) {
  // The day-of-week field is 0 here, so a conversion that used it would be caught.
  const auto value = SystemTimeToDateTime({2005, 3, 0, 4, 15, 30, 12, 500});
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, *EncodeDateTime({2005, 3, 4, 15, 30, 12, 500}));
  // 2005-03-04 was a Friday; the day of week read is ignored, the one written
  // is computed.
  EXPECT_EQ(DateTimeToSystemTime(*value), (SystemTime{2005, 3, 5, 4, 15, 30, 12, 500}));
}

TEST(SystemTime, DayOfWeekAcrossDayZero) {
  struct Case {
    CalendarDateTime date;
    std::uint16_t dayOfWeek;
  };
  // Weekdays run from 0 for Sunday to 6 for Saturday, as 2000-01-01 maps to 6. The cases sit on
  // and before the day the serial counts from, one with an hour set, plus 1 January of year 1.
  const Case cases[] = {
      {{1899, 12, 30}, 6}, {{1899, 12, 29, 6}, 5}, {{1899, 12, 24}, 0},
      {{2000, 1, 1}, 6},   {{2024, 2, 29}, 4},     {{1, 1, 1}, 1},
  };
  for (const auto& c : cases) {
    // The encode result is dereferenced without a check, so every date in the table must be valid.
    const auto t = DateTimeToSystemTime(*EncodeDateTime(c.date));
    ASSERT_TRUE(t) << c.date.year;
    EXPECT_EQ(t->dayOfWeek, c.dayOfWeek) << c.date.year << "-" << c.date.month << "-" << c.date.day;
  }
}

TEST(SystemTime, InvalidStructuresDoNotConvert) {
  // Each row breaks a single field. 2005 is not a leap year, so 29 February fails, and 10000 is
  // past the year range.
  const SystemTime cases[] = {
      {},                              // all zero: the stamp of a too-short file
      {2005, 13, 0, 1, 0, 0, 0, 0},    // month
      {2005, 2, 0, 29, 0, 0, 0, 0},    // not a leap year
      {2005, 1, 0, 1, 24, 0, 0, 0},    // hour
      {2005, 1, 0, 1, 0, 60, 0, 0},    // minute
      {2005, 1, 0, 1, 0, 0, 60, 0},    // second
      {2005, 1, 0, 1, 0, 0, 0, 1000},  // milliseconds
      {10000, 1, 0, 1, 0, 0, 0, 0},    // year
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(SystemTimeToDateTime(c)) << c.year << "-" << c.month << "-" << c.day;
  }
}

}  // namespace
}  // namespace quillo
