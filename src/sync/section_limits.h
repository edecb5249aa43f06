#pragma once

#include "book/lf_query.h"

namespace quillo {

// The most records one section of the handheld file can describe (its record
// count is a 16-bit field).
inline constexpr int kMaxHandheldSectionRows = 65535;

// Refuses, before anything is reconciled, a run after which the accounts,
// categories or transactions of the handheld would not fit their section: the
// rows staged now plus every desktop record the reconciliation could add.
// Raises SyncError with a message naming the section; nothing has been
// changed by then.
void CheckHandheldSectionLimits(TLfQuery& query);

}  // namespace quillo
