#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "book/lf_query.h"

namespace quillo {

// The update times of a table's rows by ID, in whole seconds as the passes
// compare them, read with one statement: a pass that compares every paired
// row with its partner looks the partner's time up here instead of opening a
// row set for each row. The pass keeps it current for the rows it changes.
class UpdateTimes {
 public:
  // Reads ID and UpdateTime of every row of `table` through `query`.
  void Load(TLfQuery& query, const std::string& table);

  // The row's time; nothing when the table had no such row.
  std::optional<std::int64_t> Find(int id) const;
  void Set(int id, std::int64_t seconds) { seconds_[id] = seconds; }

 private:
  std::unordered_map<int, std::int64_t> seconds_;
};

}  // namespace quillo
