/*
 * Turns query results into the outcomes the save steps branch on: rows found, no rows, or a
 * statement that could not run.
 */
#include "ledger/row_steps.h"

namespace quillo {

std::optional<bool> RowsExist(TBaseQuery& query, const std::string& sql) {
  if (!query.OpenSQL(sql)) return std::nullopt;
  const bool found = query.RecordCount() > 0;
  query.Close();
  return found;
}

bool UpdateOrInsert(TBaseQuery& query, const std::string& exists_sql, const std::string& update_sql,
                    const std::string& insert_sql) {
  // A failing check stops before either write is tried.
  const std::optional<bool> exists = RowsExist(query, exists_sql);
  if (!exists) return false;
  return query.ExecSQL(*exists ? update_sql : insert_sql);
}

void ExecBestEffort(TBaseQuery& query, const std::string& sql) {
  query.ExecSQL(sql);
}

}  // namespace quillo
