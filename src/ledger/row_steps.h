#pragma once

#include <optional>
#include <string>

#include "book/lf_query.h"

namespace quillo {

// Statement steps the ledger objects share. A failing statement makes them
// report failure, so that the save or delete around them is undone.

// Whether `sql` opens with at least one row; nothing when it cannot be run.
std::optional<bool> RowsExist(TBaseQuery& query, const std::string& sql);

// The satellite-row step: `update_sql` when `exists_sql` finds a row,
// otherwise `insert_sql`. False when a statement fails.
bool UpdateOrInsert(TBaseQuery& query, const std::string& exists_sql, const std::string& update_sql,
                    const std::string& insert_sql);

// Runs `sql` and ignores its outcome: the tables of the desktop program's
// auxiliary modules are kept in step on a best-effort basis only.
void ExecBestEffort(TBaseQuery& query, const std::string& sql);

}  // namespace quillo
