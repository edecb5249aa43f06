/*
 * Moves the 16-byte handheld date-time structure to and from bytes field by field, and converts it
 * to and from the platform's TDateTime through EncodeDateTime and DecodeDateTime.
 */
#include "handheld/system_time.h"

#include "handheld/little_endian.h"

namespace quillo {

SystemTime ReadSystemTime(const std::uint8_t* p) {
  SystemTime t;
  t.year = GetU16(p);
  t.month = GetU16(p + 2);
  t.dayOfWeek = GetU16(p + 4);
  t.day = GetU16(p + 6);
  t.hour = GetU16(p + 8);
  t.minute = GetU16(p + 10);
  t.second = GetU16(p + 12);
  t.milliseconds = GetU16(p + 14);
  return t;
}

void WriteSystemTime(std::uint8_t* p, const SystemTime& t) {
  PutU16(p, t.year);
  PutU16(p + 2, t.month);
  PutU16(p + 4, t.dayOfWeek);
  PutU16(p + 6, t.day);
  PutU16(p + 8, t.hour);
  PutU16(p + 10, t.minute);
  PutU16(p + 12, t.second);
  PutU16(p + 14, t.milliseconds);
}

std::optional<TDateTime> SystemTimeToDateTime(const SystemTime& t) {
  return EncodeDateTime({t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds});
}

std::optional<SystemTime> DateTimeToSystemTime(TDateTime value) {
  const auto c = DecodeDateTime(value);
  if (!c) return std::nullopt;
  // Day 0 (1899-12-30) was a Saturday; the day number of the date alone is a
  // whole number, negative before that day.
  const auto day_number = EncodeDateTime({c->year, c->month, c->day, 0, 0, 0, 0});
  if (!day_number) return std::nullopt;
  // The cast is exact because the date-only value is a whole number.
  const long n = static_cast<long>(*day_number);
  SystemTime t;
  t.year = static_cast<std::uint16_t>(c->year);
  t.month = static_cast<std::uint16_t>(c->month);
  // C++ % keeps the sign of n, so adding 7 makes the remainder non-negative, and the extra 6 puts
  // day 0 on Saturday: n = 0 gives 6, n = 1 gives 0 (Sunday), n = -1 gives 12 % 7 = 5 (Friday).
  t.dayOfWeek = static_cast<std::uint16_t>(((n % 7) + 7 + 6) % 7);
  t.day = static_cast<std::uint16_t>(c->day);
  t.hour = static_cast<std::uint16_t>(c->hour);
  t.minute = static_cast<std::uint16_t>(c->minute);
  t.second = static_cast<std::uint16_t>(c->second);
  t.milliseconds = static_cast<std::uint16_t>(c->millisecond);
  return t;
}

}  // namespace quillo
