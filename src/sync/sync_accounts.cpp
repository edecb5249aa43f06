#include "sync/synchronize.h"

namespace quillo {

void TSynchronize::SyncAccounts() {
  // The account reconciliation fills this.
}

}  // namespace quillo
