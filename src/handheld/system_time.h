#pragma once

#include <cstdint>
#include <optional>

#include "platform/date_time.h"

namespace quillo {

// The 16-byte date-time structure of the handheld file: eight little-endian
// u16 in the order year, month, day of week (0 = Sunday), day, hour, minute,
// second, milliseconds.
struct SystemTime {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t dayOfWeek = 0;
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t milliseconds = 0;

  bool operator==(const SystemTime&) const = default;
};

inline constexpr std::size_t kSystemTimeSize = 16;

SystemTime ReadSystemTime(const std::uint8_t* p);
void WriteSystemTime(std::uint8_t* p, const SystemTime& value);

// Nothing when the structure is not a valid date and time; the day of week is
// not looked at.
std::optional<TDateTime> SystemTimeToDateTime(const SystemTime& value);

// With the day of week filled in; nothing when the value is not a date of
// years 1..9999.
std::optional<SystemTime> DateTimeToSystemTime(TDateTime value);

}  // namespace quillo
