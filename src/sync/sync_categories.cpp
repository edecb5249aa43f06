#include "sync/synchronize.h"

namespace quillo {

void TSynchronize::SyncCategories() {
  // The category reconciliation fills this.
}

}  // namespace quillo
