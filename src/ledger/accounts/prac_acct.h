#pragma once

#include "ledger/accounts/std_acct.h"

namespace quillo {

// A household goods account. It has no table of its own.
class TPracAcct : public TStdAcct {
 public:
  TPracAcct() : TStdAcct(11, "我的物品", 0) {}
};

}  // namespace quillo
