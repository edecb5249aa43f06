#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "book/lf_query.h"
#include "platform/date_time.h"

namespace quillo {

// The sync stamp kept in the book: the handheld ledger's stamp that the
// mapping tables belong to, as text in SynSettings.Content of row 1. Beside
// it, in row 3, the time of the last successful run, which tells a pair
// changed on both sides since then (a conflict the report lists).

// -1 when there is no row; otherwise the stored number, 0 when the text is not
// a number.
double ReadSyncStamp(TLfQuery& query);

// Updates row 1 when it exists, inserts it otherwise; the stamp is written
// with 15 significant digits.
void WriteSyncStamp(TLfQuery& query, double stamp);

// The time the last successful run started: nothing when no run stored one
// (or the text is not a number).
std::optional<TDateTime> ReadLastRunTime(TLfQuery& query);
// Stores `time` in row 3, written as the stamp is.
void WriteLastRunTime(TLfQuery& query, TDateTime time);

// Two stamps are the same when they differ by less than one millisecond.
bool SameSyncStamp(double a, double b);

// The reset rule, run right after the import: when the handheld file carries
// a stamp (version word above the oldest format), a stamp is stored in the
// book, and the two differ, the mapping tables belong to another handheld
// ledger and are emptied (SynCate, SynAcct, SynTrans, in this order). True
// when they were emptied, with the number of pairs they held in
// `dropped_pairs` (when given). SynSettings is not changed here.
bool ResetMappingsOnStampChange(TLfQuery& query, std::uint32_t file_version,
                                TDateTime handheld_stamp, std::size_t* dropped_pairs = nullptr);

}  // namespace quillo
