/*
 * Builds the two views of one transaction that a reported conflict sets side by side: date, amount
 * and description. The desktop view reads the amount from the transaction object according to its
 * dynamic type. The handheld view reads the columns of the staging row the query currently stands
 * on.
 */
#include "sync/transaction_versions.h"

#include "ledger/transactions/acct_bala_adjust.h"
#include "ledger/transactions/inc_exp.h"
#include "ledger/transactions/reconcile.h"
#include "ledger/transactions/stock_in_out.h"
#include "ledger/transactions/stock_trans.h"
#include "ledger/transactions/xfer.h"

namespace quillo {
namespace {

// Tests the kinds in a fixed order, and the first match wins. Any kind not listed falls back to
// Sum1.
Currency DesktopAmount(const TStdTransaction& object) {
  if (const auto* k = dynamic_cast<const TIncExp*>(&object)) return k->GetAmount();
  if (const auto* k = dynamic_cast<const TXfer*>(&object)) return k->GetAmount();
  // Shares moved in or out are tested before the general balance adjustment. The reference cast
  // below treats them as balance adjustments, so testing them later would report their signed
  // amount instead of their cost.
  if (dynamic_cast<const TStockIn*>(&object) != nullptr ||
      dynamic_cast<const TStockOut*>(&object) != nullptr) {
    return dynamic_cast<const TAcctBalaAdjust&>(object).GetCost();
  }
  if (const auto* k = dynamic_cast<const TAcctBalaAdjust*>(&object)) {
    // A negative direction turns the amount negative: an amount of 50 with direction -1 gives -50.
    return k->Direction() < 0 ? -k->GetAmount() : k->GetAmount();
  }
  if (const auto* k = dynamic_cast<const TReconcile*>(&object)) return k->GetAmount();
  if (const auto* k = dynamic_cast<const TStockTrans*>(&object)) return k->GetAmount();
  return object.Sum1;
}

}  // namespace

SyncReport::TxVersion DesktopVersion(const TStdTransaction& object) {
  return {object.TDate, DesktopAmount(object).ToDouble(), object.Description};
}

SyncReport::TxVersion HandheldVersion(TLfQuery& row) {
  const double sum1 = row.FieldByName("Sum1")->AsFloat();
  // A Sum1 of exactly 0 falls through to Sum2. Sum1 = 0 and Sum2 = 120 gives 120; when both are 0
  // the amount is 0.
  const double amount = sum1 != 0 ? sum1 : row.FieldByName("Sum2")->AsFloat();
  return {row.FieldByName("TDate")->AsDateTime(), amount,
          row.FieldByName("Description")->AsString()};
}

}  // namespace quillo
