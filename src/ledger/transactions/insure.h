#pragma once

#include "ledger/transactions/kind_code.h"

namespace quillo {

// Insurance premiums paid (46), benefits received (48) and the end of a
// policy (47). The lines are saved and loaded as the list holds them.
class TInsurePayFee : public TKindCode<TStdTransaction, 46> {
 public:
  using TKindCode::TKindCode;
};
class TInsureGetFee : public TKindCode<TInsurePayFee, 48> {
 public:
  using TKindCode::TKindCode;
};
class TInsureOver : public TKindCode<TInsureGetFee, 47> {
 public:
  using TKindCode::TKindCode;
};

}  // namespace quillo
