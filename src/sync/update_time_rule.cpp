#include "sync/update_time_rule.h"

#include <cmath>

namespace quillo {

std::int64_t UpdateTimeSeconds(TDateTime value) {
  const auto milliseconds = static_cast<std::int64_t>(std::llround(value * 86400000.0));
  // Floor division, so that times before 1899-12-30 keep their order too.
  std::int64_t seconds = milliseconds / 1000;
  if (milliseconds % 1000 < 0) --seconds;
  return seconds;
}

std::int64_t UpdateTimeSeconds(TField& field) {
  return field.IsNull() ? 0 : UpdateTimeSeconds(field.AsDateTime());
}

}  // namespace quillo
