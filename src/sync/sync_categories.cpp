/*
 * Runs the category reconciliation on the run's query, filling the run's report.
 */
#include "sync/category_reconciliation.h"
#include "sync/synchronize.h"

namespace quillo {

void TSynchronize::SyncCategories() {
  CategoryReconciliation(*FQuery, FReport).Run();
}

}  // namespace quillo
