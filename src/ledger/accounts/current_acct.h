#pragma once

#include "ledger/accounts/std_acct.h"

namespace quillo {

// A current (demand) deposit account. It has no table of its own.
class TCurrentAcct : public TStdAcct {
 public:
  TCurrentAcct() : TStdAcct(2, "我的活期", 0) {}
};

}  // namespace quillo
