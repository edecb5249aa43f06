#include "sync/account_reconciliation.h"
#include "sync/section_limits.h"
#include "sync/synchronize.h"

namespace quillo {

void TSynchronize::SyncAccounts() {
  // Nothing is reconciled when the new handheld file could not hold the
  // result.
  CheckHandheldSectionLimits(*FQuery);
  AccountReconciliation(*FQuery, FReport).Run();
}

}  // namespace quillo
