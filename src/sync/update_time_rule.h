#pragma once

#include <cstdint>

#include "book/lf_query.h"
#include "platform/date_time.h"

namespace quillo {

// Update times are compared at whole seconds: the handheld file keeps no
// milliseconds, so a desktop time and its copy that went through the file
// must count as equal. The value is rounded to the millisecond, then cut to
// its second.
std::int64_t UpdateTimeSeconds(TDateTime value);
// The same for a column; NULL reads as 0.
std::int64_t UpdateTimeSeconds(TField& field);

}  // namespace quillo
