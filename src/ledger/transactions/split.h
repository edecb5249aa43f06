#pragma once

#include "ledger/transactions/kind_code.h"

namespace quillo {

// A split transaction (3): lines of several categories, saved and loaded as
// the list holds them.
class TSplit : public TKindCode<TStdTransaction, 3> {
 public:
  using TKindCode::TKindCode;
};

}  // namespace quillo
