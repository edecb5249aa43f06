#pragma once

#include "ledger/accounts/std_acct.h"

namespace quillo {

// A foreign exchange account. It has no table of its own.
class TExchangeAcct : public TStdAcct {
 public:
  TExchangeAcct() : TStdAcct(12, "我的外汇", 0) {}
};

}  // namespace quillo
