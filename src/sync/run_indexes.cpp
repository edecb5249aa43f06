/*
 * Creates and drops the run's TransID index on TBStatement with native statements, each guarded by
 * IF NOT EXISTS or IF EXISTS.
 */
#include "sync/run_indexes.h"

#include "book/engine/database.h"

namespace quillo {

void CreateRunIndexes(TDBConnect& connect) {
  connect.Engine()->ExecNative(
      "CREATE INDEX IF NOT EXISTS SynRunStatementTrans ON TBStatement(TransID)");
}

void DropRunIndexes(TDBConnect& connect) {
  connect.Engine()->ExecNative("DROP INDEX IF EXISTS SynRunStatementTrans");
}

}  // namespace quillo
