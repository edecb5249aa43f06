/*
 * Takes one above the larger of the counter and the highest staged ID in the column, stores it in
 * the counter and returns it.
 */
#include "sync/handheld_ids.h"

#include <algorithm>

#include "platform/format.h"

namespace quillo {

std::int32_t NextHandheldId(TLfQuery& query, std::int32_t& counter, const std::string& table,
                            const std::string& column) {
  std::int64_t highest = counter;
  if (query.OpenSQL(Format("select Max(%s) as MID from %s", {column, table}))) {
    // Counter 7 and staged maximum 12 give 13; counter 20 and maximum 12 give 21.
    if (!query.Eof()) highest = std::max(highest, query.FieldByName("MID")->AsInteger());
    query.Close();
  }
  counter = static_cast<std::int32_t>(highest + 1);
  return counter;
}

}  // namespace quillo
