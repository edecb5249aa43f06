#include "sync/synchronize.h"

namespace quillo {

void TSynchronize::SyncTransactions() {
  // The transaction reconciliation fills this.
}

}  // namespace quillo
