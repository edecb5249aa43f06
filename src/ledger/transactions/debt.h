#pragma once

#include "ledger/transactions/kind_code.h"

namespace quillo {

// Loans: lending (33) and borrowing (34), repayments received (36) and paid
// (35), and their instalments (37, 38). The lines are saved and loaded as
// the list holds them.
class TDebtLend : public TKindCode<TStdTransaction, 33> {
 public:
  using TKindCode::TKindCode;
};
class TDebtBorrow : public TKindCode<TDebtLend, 34> {
 public:
  using TKindCode::TKindCode;
};
class TDebtwithdrawal : public TKindCode<TStdTransaction, 36> {
 public:
  using TKindCode::TKindCode;
};
class TDebtPay : public TKindCode<TDebtwithdrawal, 35> {
 public:
  using TKindCode::TKindCode;
};
class TDebtStagePay : public TKindCode<TDebtPay, 37> {
 public:
  using TKindCode::TKindCode;
};
class TDebtStageWithdrawal : public TKindCode<TDebtwithdrawal, 38> {
 public:
  using TKindCode::TKindCode;
};

}  // namespace quillo
