#pragma once

#include "ledger/accounts/std_acct.h"

namespace quillo {

// A gold trading account. It has no table of its own.
class TGoldAcct : public TStdAcct {
 public:
  TGoldAcct() : TStdAcct(14, "我的黄金交易", 1) {}
};

}  // namespace quillo
