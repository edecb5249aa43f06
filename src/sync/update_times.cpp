/*
 * Fills an ID-to-seconds map from a single select over a table, dropping whatever an earlier Load
 * held, and answers lookups from it.
 */
#include "sync/update_times.h"

#include "sync/update_time_rule.h"

namespace quillo {

void UpdateTimes::Load(TLfQuery& query, const std::string& table) {
  seconds_.clear();
  MustOpenSQL(query, "select ID,UpdateTime from " + table);
  seconds_.reserve(static_cast<std::size_t>(query.RecordCount()));
  for (; !query.Eof(); query.Next()) {
    // A NULL time is stored as 0. A repeated ID keeps the last row read.
    seconds_[static_cast<int>(query.Fields(0)->AsInteger())] = UpdateTimeSeconds(*query.Fields(1));
  }
  query.Close();
}

std::optional<std::int64_t> UpdateTimes::Find(int id) const {
  const auto it = seconds_.find(id);
  if (it == seconds_.end()) return std::nullopt;
  return it->second;
}

}  // namespace quillo
