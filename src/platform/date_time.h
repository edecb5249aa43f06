#pragma once

#include <optional>
#include <string>

namespace quillo {

// A date-time as the ledger keeps it: days since 1899-12-30 with the time of
// day as the fraction. Before 1899-12-30 the day is negative and the time is
// still a positive fraction of it (-1.25 is 1899-12-29 06:00), so such values
// do not sort by value.
using TDateTime = double;

struct CalendarDateTime {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  bool operator==(const CalendarDateTime&) const = default;
};

// False when a field is out of range (months 1..12, days of that month, years
// 1..9999, hours 0..23, minutes and seconds 0..59, milliseconds 0..999).
bool ValidDateTime(const CalendarDateTime& value);

// The one conversion between calendar values and day numbers; every part of
// the program uses these two, never another formula. Encoding an invalid value
// gives nothing.
std::optional<TDateTime> EncodeDateTime(const CalendarDateTime& value);
// Rounds to the nearest millisecond. Values outside years 1..9999 give nothing.
std::optional<CalendarDateTime> DecodeDateTime(TDateTime value);

// The date part (the day) of a date-time.
TDateTime DateOf(TDateTime value);

// "YYYY-MM-DDTHH:MM:SS.mmm"; an undecodable value gives "1899-12-30T00:00:00.000".
std::string FormatIsoDateTime(TDateTime value);
// Reads "YYYY-MM-DD", optionally followed by "T" or " " and "HH:MM[:SS[.mmm]]".
std::optional<TDateTime> ParseIsoDateTime(const std::string& text);

// The date as the book's statements write it: "yyyy-MM-dd".
std::string FormatDateText(TDateTime value);
// The date-time as the platform turns one into text for a statement:
// "yyyy-MM-dd", followed by " hh:mm:ss" when the value has a time of day.
std::string FormatDateTimeText(TDateTime value);

// The current local date-time.
TDateTime Now();

}  // namespace quillo
