#pragma once

#include <cstdint>

namespace quillo {

// The last IDs handed out on the handheld, one per section that the
// reconciliations add records to (or that is carried through). A full read of
// a valid file sets them from the file's descriptors; a new handheld ID is
// ++counter; writing stores them back. Touched on the UI thread only.
extern std::int32_t LastRateId;
extern std::int32_t LastCateId;
extern std::int32_t LastAcctId;
extern std::int32_t LastTransId;
extern std::int32_t LastScheduleId;

}  // namespace quillo
