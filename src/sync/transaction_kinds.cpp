/*
 * Maps handheld transaction kind codes to desktop transaction types, and builds one reusable
 * transaction object per desktop type on demand. DesktopKindOfHandheldCode turns a handheld code
 * into a desktop type, or -1. TransactionObjects::Of folds expense into income and creates the
 * missing object through MakeKind.
 */
#include "sync/transaction_kinds.h"

#include <stdexcept>
#include <string>

#include "ledger/transactions/acct_bala_adjust.h"
#include "ledger/transactions/inc_exp.h"
#include "ledger/transactions/reconcile.h"
#include "ledger/transactions/stock_in_out.h"
#include "ledger/transactions/stock_trans.h"
#include "ledger/transactions/xfer.h"

namespace quillo {
namespace {

// Creates a new object for one reconciled desktop type. Expense never reaches here because Of maps
// it to income first. Any other value raises std::logic_error.
std::unique_ptr<TStdTransaction> MakeKind(int trans_type) {
  switch (trans_type) {
    case kCashAdjustType:
      return std::make_unique<TCashAdjust>();
    case kIncomeType:
      return std::make_unique<TIncExp>();
    case kCashXferType:
      return std::make_unique<TCashXfer>();
    case kReconcileType:
      return std::make_unique<TReconcile>();
    case kStockInType:
      return std::make_unique<TStockIn>();
    case kStockOutType:
      return std::make_unique<TStockOut>();
    case kStockBuyType:
      return std::make_unique<TStockBuy>();
    case kStockSellType:
      return std::make_unique<TStockSell>();
    case kStockDividType:
      return std::make_unique<TStockDivid>();
    case kStockQuotaType:
      return std::make_unique<TStockQuota>();
    case kStockBuyNewType:
      return std::make_unique<TStockBuyNew>();
    case kStockInterestType:
      return std::make_unique<TStockInterest>();
    default:
      throw std::logic_error("no reconciled transaction kind " + std::to_string(trans_type));
  }
}

}  // namespace

// Example: a handheld row with tType 1 and pType 3 gives code 103, which maps to transfer (4).
// Codes not listed give -1.
int DesktopKindOfHandheldCode(int code) {
  switch (code) {
    case 1:
    case 2:
      return kIncomeType;
    case 3:
    case 103:
      return kCashXferType;
    case 101:
      return kStockBuyType;
    case 102:
      return kStockSellType;
    case 104:
      return kStockQuotaType;
    case 105:
      return kStockDividType;
    case 106:
      return kStockInterestType;
    case 107:
      return kStockInType;
    case 108:
      return kStockOutType;
    case 109:
      return kStockBuyNewType;
    case 110:
    case 111:
    case 112:
      return kCashAdjustType;
    default:
      return -1;
  }
}

TStdTransaction& TransactionObjects::Of(int trans_type) {
  // Of(2) and Of(1) return the same object, so loading it for one kind replaces what it held for
  // the other.
  const int kind = trans_type == kExpenseType ? kIncomeType : trans_type;
  std::unique_ptr<TStdTransaction>& slot = objects_[kind];
  if (!slot) slot = MakeKind(kind);
  return *slot;
}

}  // namespace quillo
