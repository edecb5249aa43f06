#pragma once

#include "ledger/accounts/std_acct.h"

namespace quillo {

// A cash account: money in hand. It has no table of its own.
class TCashAcct : public TStdAcct {
 public:
  TCashAcct() : TStdAcct(1, "我的现金", 0) {}
};

}  // namespace quillo
