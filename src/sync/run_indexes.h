#pragma once

#include "book/db_connect.h"

namespace quillo {

// Indexes a run keeps on the book while it works, so that the per-row work
// of the reconciliation (a transaction's statement lines read, replaced and
// deleted by its ID) finds its rows without reading the whole statement
// table. They exist only inside the run's database transaction: made after
// it began, dropped before it is committed, and gone with a rollback, so the
// book's structure is the same after a run as before it. Query results do
// not change: every such read orders its rows itself.
void CreateRunIndexes(TDBConnect& connect);
void DropRunIndexes(TDBConnect& connect);

}  // namespace quillo
