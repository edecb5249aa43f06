#pragma once

#include <cstdint>
#include <string>

#include "book/lf_query.h"

namespace quillo {

// A new handheld ID for a record the desktop adds to a staging table: one
// above both the section's last-ID counter and every ID already staged in
// `column` of `table`, so it never collides with a record the handheld made
// without advancing its counter. The counter takes the new ID, and the export
// writes it back as the section's last ID.
std::int32_t NextHandheldId(TLfQuery& query, std::int32_t& counter, const std::string& table,
                            const std::string& column);

}  // namespace quillo
