/*
 * Defines the five last-ID counters, each zero until a full file read sets it.
 */
#include "handheld/last_ids.h"

namespace quillo {

std::int32_t LastRateId = 0;
std::int32_t LastCateId = 0;
std::int32_t LastAcctId = 0;
std::int32_t LastTransId = 0;
std::int32_t LastScheduleId = 0;

}  // namespace quillo
