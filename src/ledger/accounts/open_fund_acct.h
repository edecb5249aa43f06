#pragma once

#include "ledger/accounts/std_acct.h"

namespace quillo {

// An open-end fund account. It has no table of its own.
class TOpenFundAcct : public TStdAcct {
 public:
  TOpenFundAcct() : TStdAcct(10, "我的基金", 1) {}
};

}  // namespace quillo
