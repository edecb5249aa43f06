#pragma once

#include <map>
#include <memory>

#include "ledger/transactions/std_transaction.h"

namespace quillo {

// The desktop transaction types that take part in the sync, as a list for
// an "in (...)" test: balance adjustment, income, expense, transfer,
// reconciliation and the security kinds 11 to 18.
inline constexpr const char* kReconciledTransTypes = "0,1,2,4,7,11,12,13,14,15,16,17,18";

// Desktop transaction types the passes name.
enum DesktopTransType : int {
  kCashAdjustType = 0,
  kIncomeType = 1,
  kExpenseType = 2,
  kCashXferType = 4,
  kReconcileType = 7,
  kStockInType = 11,
  kStockOutType = 12,
  kStockBuyType = 13,
  kStockSellType = 14,
  kStockDividType = 15,
  kStockQuotaType = 16,
  kStockBuyNewType = 17,
  kStockInterestType = 18,
};

// The kind code of a handheld transaction: tType × 100 + pType.
inline int HandheldKindCode(int t_type, int p_type) {
  return t_type * 100 + p_type;
}

// The desktop kind that receives a handheld row of kind `code`, as the
// transaction type of its object (income and expense both give kIncomeType:
// the category decides which it is); -1 for a code that is not reconciled.
int DesktopKindOfHandheldCode(int code);

// One reusable transaction object per kind, created on first need. Loading
// or clearing a kind's object replaces all it held.
class TransactionObjects {
 public:
  // The object of desktop type `trans_type` (one of the reconciled types;
  // income and expense share one).
  TStdTransaction& Of(int trans_type);
  template <class Kind>
  Kind& As(int trans_type) {
    return dynamic_cast<Kind&>(Of(trans_type));
  }

 private:
  std::map<int, std::unique_ptr<TStdTransaction>> objects_;
};

}  // namespace quillo
