#pragma once

#include "ledger/accounts/std_acct.h"

namespace quillo {

// A personal cheque account. It has no table of its own.
class TCheckAcct : public TStdAcct {
 public:
  TCheckAcct() : TStdAcct(4, "我的个人支票", 0) {}
};

}  // namespace quillo
