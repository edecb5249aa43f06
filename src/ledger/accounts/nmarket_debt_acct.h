#pragma once

#include "ledger/accounts/std_acct.h"

namespace quillo {

// A government bond account. It has no table of its own.
class TNMarketDebtAcct : public TStdAcct {
 public:
  TNMarketDebtAcct() : TStdAcct(9, "我的国债", 1) {}
};

}  // namespace quillo
