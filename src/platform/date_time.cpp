/*
 * Converts between calendar fields and day numbers counted from 1899-12-30, with the time of day
 * as the fraction, and turns those numbers into text and back. Encoding counts days from
 * 0001-01-01 with DaysBefore and shifts them by the offset of 1899-12-30. Decoding reverses this
 * by splitting the day count into 400-, 100-, 4- and 1-year cycles and then walking the months.
 * The formatters and the parser go through these two conversions. When decoding fails, the
 * formatters fall back to the default CalendarDateTime, which is 1899-12-30 at midnight.
 */
#include "platform/date_time.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace quillo {
namespace {

constexpr double kMsPerDay = 86400000.0;

// Gregorian rule: 1900 is not a leap year because it divides by 100, but 2000 is, because it
// divides by 400.
bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1..12 because kDays is indexed without a check. ValidDateTime and the decode
  // loop keep it in that range.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 0001-01-01 to the given date (the date itself not counted).
long DaysBefore(int year, int month, int day) {
  const long y = year - 1;
  // For 1899-12-30: y = 1898 gives 692770 + 474 - 18 + 4 = 693230, plus 334 for January to
  // November, plus 29, which is 693593.
  long days = y * 365 + y / 4 - y / 100 + y / 400;
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  return days + day - 1;
}

constexpr long kDaysTo18991230 = 693593;  // DaysBefore(1899, 12, 30)

}  // namespace

bool ValidDateTime(const CalendarDateTime& v) {
  // The month range is tested before DaysInMonth. The && short-circuit keeps an out-of-range month
  // away from the table.
  return v.year >= 1 && v.year <= 9999 && v.month >= 1 && v.month <= 12 && v.day >= 1 &&
         v.day <= DaysInMonth(v.year, v.month) && v.hour >= 0 && v.hour <= 23 && v.minute >= 0 &&
         v.minute <= 59 && v.second >= 0 && v.second <= 59 && v.millisecond >= 0 &&
         v.millisecond <= 999;
}

std::optional<TDateTime> EncodeDateTime(const CalendarDateTime& v) {
  if (!ValidDateTime(v)) return std::nullopt;
  const double days = static_cast<double>(DaysBefore(v.year, v.month, v.day) - kDaysTo18991230);
  const double time =
      (((v.hour * 60.0 + v.minute) * 60.0 + v.second) * 1000.0 + v.millisecond) / kMsPerDay;
  // Before the epoch the time is subtracted so the fraction still means time of day. For example,
  // 1899-12-29 06:00 has days = -1 and time = 0.25, giving -1.25.
  return days < 0 ? days - time : days + time;
}

std::optional<CalendarDateTime> DecodeDateTime(TDateTime value) {
  // The bounds are 0001-01-01 (-693593) and 10000-01-01 (2958466, which is DaysBefore(10000,1,1) -
  // 693593), both excluded.
  if (!std::isfinite(value) || value <= -693594.0 || value >= 2958466.0) return std::nullopt;
  double whole = std::trunc(value);
  // fabs makes the fraction of a negative value count forward. For -1.25, whole = -1 and ms =
  // 21600000, which is 06:00.
  double ms = std::round(std::fabs(value - whole) * kMsPerDay);
  if (ms >= kMsPerDay) {
    // Rounding reached midnight: the next day (or, before 1899-12-30, the
    // previous one, since the fraction counts the other way there).
    ms = 0;
    whole += value < 0 ? -1 : 1;
  }
  long days = static_cast<long>(whole) + kDaysTo18991230;
  // This catches rounding that carried past the bounds. For example, a value just below 2958466
  // rounds to day 3652059.
  if (days < 0 || days >= 3652059) return std::nullopt;
  CalendarDateTime out;
  // Walk 400-, 100-, 4- and 1-year cycles.
  long n400 = days / 146097;
  days %= 146097;
  long n100 = days / 36524;
  // The last day of a 400-year cycle (remainder 146096) would give 4 centuries. Clamping to 3
  // keeps it as day 36524 of the fourth century.
  if (n100 == 4) n100 = 3;
  days -= n100 * 36524;
  long n4 = days / 1461;
  days %= 1461;
  long n1 = days / 365;
  // The same clamp applies to the last day of a leap year, which is remainder 1460 of a 4-year
  // cycle.
  if (n1 == 4) n1 = 3;
  days -= n1 * 365;
  out.year = static_cast<int>(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
  out.month = 1;
  while (days >= DaysInMonth(out.year, out.month)) {
    days -= DaysInMonth(out.year, out.month);
    ++out.month;
  }
  out.day = static_cast<int>(days) + 1;
  long total = static_cast<long>(ms);
  out.millisecond = static_cast<int>(total % 1000);
  total /= 1000;
  out.second = static_cast<int>(total % 60);
  total /= 60;
  out.minute = static_cast<int>(total % 60);
  out.hour = static_cast<int>(total / 60);
  return out;
}

// trunc moves toward zero, so -1.25 gives -1, the day of that value under the sign convention.
TDateTime DateOf(TDateTime value) {
  return std::trunc(value);
}

std::string FormatIsoDateTime(TDateTime value) {
  const CalendarDateTime v = DecodeDateTime(value).value_or(CalendarDateTime{});
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", v.year, v.month, v.day,
                v.hour, v.minute, v.second, v.millisecond);
  return buffer;
}

std::string FormatDateText(TDateTime value) {
  const CalendarDateTime v = DecodeDateTime(value).value_or(CalendarDateTime{});
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", v.year, v.month, v.day);
  return buffer;
}

std::string FormatDateTimeText(TDateTime value) {
  const CalendarDateTime v = DecodeDateTime(value).value_or(CalendarDateTime{});
  // Milliseconds are not checked here, so a value with only milliseconds prints as a plain date.
  if (v.hour == 0 && v.minute == 0 && v.second == 0) return FormatDateText(value);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", v.year, v.month, v.day,
                v.hour, v.minute, v.second);
  return buffer;
}

std::optional<TDateTime> ParseIsoDateTime(const std::string& text) {
  CalendarDateTime v;
  v.year = v.month = v.day = 0;
  char sep = 0;
  int consumed = 0;
  // %n stores how many bytes the date used, so the separator test can start right after it.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &v.year, &v.month, &v.day, &consumed) != 3) {
    return std::nullopt;
  }
  std::size_t pos = static_cast<std::size_t>(consumed);
  if (pos < text.size()) {
    sep = text[pos];
    if (sep != 'T' && sep != ' ') return std::nullopt;
    int h = 0, m = 0, s = 0, ms = 0;
    int n = 0;
    const char* rest = text.c_str() + pos + 1;
    if (std::sscanf(rest, "%2d:%2d%n", &h, &m, &n) != 2) return std::nullopt;
    rest += n;
    if (*rest == ':') {
      if (std::sscanf(rest, ":%2d%n", &s, &n) != 1) return std::nullopt;
      rest += n;
      if (*rest == '.') {
        if (std::sscanf(rest, ".%3d%n", &ms, &n) != 1) return std::nullopt;
        rest += n;
      }
    }
    if (*rest != '\0') return std::nullopt;
    // The ranges are checked by EncodeDateTime, so "25:00" gives nothing. Text without a time part
    // encodes as midnight.
    v.hour = h, v.minute = m, v.second = s, v.millisecond = ms;
  }
  return EncodeDateTime(v);
}

TDateTime Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  CalendarDateTime v{local.tm_year + 1900,
                     local.tm_mon + 1,
                     local.tm_mday,
                     local.tm_hour,
                     local.tm_min,
                     local.tm_sec,
                     static_cast<int>(ts.tv_nsec / 1000000)};
  // tm_sec may be 60 during a leap second. ValidDateTime would reject that value.
  if (v.second > 59) v.second = 59;  // a leap second
  return EncodeDateTime(v).value_or(0.0);
}

}  // namespace quillo
