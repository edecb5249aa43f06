#pragma once

#include <optional>
#include <string>

#include "book/lf_query.h"

namespace quillo {

// The rows of SynSettings, the sync's own values kept in the book as text in
// Content, by ID.
inline constexpr int kSyncStampRow = 1;  // the handheld ledger the pairs belong to
inline constexpr int kSentTokenRow = 2;  // a run between its send and its commit
inline constexpr int kLastRunRow = 3;    // when the last successful run started

// The Content of row `id`; nothing when there is no such row.
std::optional<std::string> ReadSyncSetting(TLfQuery& query, int id);
// Stores `literal` (as a statement writes it: a number, or a quoted text) in
// row `id`, updating the row or adding it; false when the statement failed.
bool WriteSyncSetting(TLfQuery& query, int id, const std::string& literal);
// Removes row `id`.
void DeleteSyncSetting(TLfQuery& query, int id);

}  // namespace quillo
