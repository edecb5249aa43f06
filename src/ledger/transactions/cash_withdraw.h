#pragma once

#include "ledger/transactions/kind_code.h"

namespace quillo {

// Money taken out of a fixed deposit or bank product before or at its end;
// the lines are saved and loaded as the list holds them.
class TCashwithdraw : public TKindCode<TStdTransaction, 9> {
 public:
  using TKindCode::TKindCode;
};
class TFixedDepositMature : public TKindCode<TCashwithdraw, 10> {
 public:
  using TKindCode::TKindCode;
};
class TMoneywithdraw : public TKindCode<TCashwithdraw, 58> {
 public:
  using TKindCode::TKindCode;
};
class TMoneyMature : public TKindCode<TCashwithdraw, 59> {
 public:
  using TKindCode::TKindCode;
};

}  // namespace quillo
