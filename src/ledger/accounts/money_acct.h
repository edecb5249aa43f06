#pragma once

#include "ledger/accounts/fixed_deposit_acct.h"

namespace quillo {

// A bank wealth product: kept like a fixed deposit, in TBDepositAcct.
class TMoneyAcct : public TFixedDepositAcct {
 public:
  TMoneyAcct() : TFixedDepositAcct(15, "我的银行理财产品") {}
};

}  // namespace quillo
