// How a desktop transaction is written into its handheld staging row.
#include <cstdint>

#include "ledger/transactions/acct_bala_adjust.h"
#include "ledger/transactions/inc_exp.h"
#include "ledger/transactions/reconcile.h"
#include "ledger/transactions/stock_in_out.h"
#include "ledger/transactions/stock_trans.h"
#include "ledger/transactions/xfer.h"
#include "sync/staging_text.h"
#include "sync/transaction_reconciliation.h"

namespace quillo {
namespace {

// tType of a staging row: income and expense rows use kOrdinarySide, and adjustments,
// reconciliations and security kinds use kSecuritiesSide.
constexpr int kOrdinarySide = 0;
constexpr int kSecuritiesSide = 1;
// A transfer whose acct_type is this value is put on the securities side.
constexpr int kSecuritiesAcctType = 8;
// The handheld categories of balance adjustments and of new transfers.
constexpr int kAdjustmentCate = 1;
constexpr int kNewTransferCate = 2;

// Whole units of a quantity held times 10000, cut toward zero.
std::int64_t WholeUnits(Currency quantity) {
  // Integer division cuts toward zero: raw 25500 (2.55 units) gives 2, and raw -25500 gives -2.
  return quantity.Raw() / 10000;
}

// Writes columns of the staging query's current row by name; Kind sets tType and pType together,
// and Security also zeroes Profit.
struct StagingRow {
  TLfQuery& row;
  void Int(const char* column, std::int64_t value) { row.FieldByName(column)->SetAsInteger(value); }
  void Money(const char* column, Currency value) { row.FieldByName(column)->SetAsCurrency(value); }
  void Kind(int t_type, int p_type) {
    Int("tType", t_type);
    Int("pType", p_type);
  }
  // The security columns of a security kind.
  void Security(const std::string& code, double price, std::int64_t quantity, Currency commission,
                Currency fee) {
    SetStagingText(*row.FieldByName("SecuCode"), code);
    row.FieldByName("Price")->SetAsFloat(price);
    Int("Quantity", quantity);
    Money("Commission", commission);
    Money("Fee", fee);
    Money("Profit", Currency());
  }
};

}  // namespace

TStdTransaction* TransactionReconciliation::LoadDesktop(int desktop_id, int trans_type) {
  TStdTransaction& object = objects_.Of(trans_type);
  // A load that succeeds but leaves the object with another ID also yields null.
  return object.Load(desktop_id) && object.ID == desktop_id ? &object : nullptr;
}

// Writes every column of the current staging row from `object`, whose dynamic type must match
// trans_type or dynamic_cast throws std::bad_cast; acct_type and new_row affect transfers only.
void TransactionReconciliation::FillStagingRow(TStdTransaction& object, int trans_type,
                                               int acct_type, bool new_row) {
  StagingRow out{staging_};
  switch (trans_type) {
    case kCashAdjustType: {
      auto& adjust = dynamic_cast<TCashAdjust&>(object);
      out.Int("Acct1", lookups_.HandheldAccountOf(adjust.GetAccount()));
      out.Int("Acct2", 0);
      out.Int("Cate", kAdjustmentCate);
      // Sum1 carries the direction as a sign: direction -1 with amount 50 writes -50.
      out.Money("Sum1", adjust.Direction() > 0 ? adjust.GetAmount() : -adjust.GetAmount());
      out.Money("Sum2", Currency());
      out.Kind(kSecuritiesSide, 12);
      break;
    }
    case kIncomeType:
    case kExpenseType: {
      auto& inc_exp = dynamic_cast<TIncExp&>(object);
      out.Int("Acct1", lookups_.HandheldAccountOf(inc_exp.GetAccount()));
      out.Int("Acct2", 0);
      out.Int("Cate", lookups_.HandheldCategoryOf(inc_exp.GetCategory()));
      // The account line as stored, signed: a refund booked as an expense
      // stays a positive amount.
      const Currency sum1 =
          inc_exp.TransType() == kIncomeType ? inc_exp.GetAmount() : -inc_exp.GetAmount();
      out.Money("Sum1", sum1);
      out.Money("Sum2", Currency());
      // pType 2 for a positive account line and 1 for a negative one; a zero line falls back on
      // the kind, income 2 and expense 1.
      const int p_type = sum1 > Currency()           ? 2
                         : sum1 < Currency()         ? 1
                         : trans_type == kIncomeType ? 2
                                                     : 1;
      out.Kind(kOrdinarySide, p_type);
      break;
    }
    case kCashXferType: {
      auto& xfer = dynamic_cast<TCashXfer&>(object);
      out.Int("Acct1", lookups_.HandheldAccountOf(xfer.GetFromAcct()));
      out.Int("Acct2", lookups_.HandheldAccountOf(xfer.GetToAcct()));
      // Only a new row gets kNewTransferCate; an existing row gets 0.
      out.Int("Cate", new_row ? kNewTransferCate : 0);
      // Sum1 leaves the from account and Sum2 enters the to account: amount 100 writes -100 and
      // 100.
      out.Money("Sum1", -xfer.GetAmount());
      out.Money("Sum2", xfer.GetAmount());
      out.Kind(acct_type == kSecuritiesAcctType ? kSecuritiesSide : kOrdinarySide, 3);
      break;
    }
    case kReconcileType: {
      auto& reconcile = dynamic_cast<TReconcile&>(object);
      out.Int("Acct1", lookups_.HandheldAccountOf(reconcile.GetAccount()));
      out.Int("Acct2", 0);
      out.Int("Cate", kAdjustmentCate);
      // The reconciliation amount is written with its stored sign; no direction is applied as for
      // a cash adjustment.
      out.Money("Sum1", reconcile.GetAmount());
      out.Money("Sum2", Currency());
      out.Kind(kSecuritiesSide, 12);
      break;
    }
    case kStockInType:
    case kStockOutType: {
      auto& move = dynamic_cast<TAcctBalaAdjust&>(object);
      const bool in = trans_type == kStockInType;
      out.Int("Acct1", lookups_.HandheldAccountOf(move.GetAccount()));
      out.Int("Acct2", 0);
      out.Int("Cate", 0);
      out.Money("Sum1", Currency());
      out.Money("Sum2", in ? move.GetCost() : Currency());
      out.Kind(kSecuritiesSide, in ? 7 : 8);
      // A stock out stores a negative amount, since FillDesktopObject negates its units, so
      // negating here writes the row's positive count: raw -30000 writes 3.
      const std::int64_t units = WholeUnits(move.GetAmount());
      out.Security(lookups_.SecurityCodeOf(move.GetTransObject()), 0.0, in ? units : -units,
                   Currency(), Currency());
      break;
    }
    default: {
      auto& trade = dynamic_cast<TStockTrans&>(object);
      const int acct1 = lookups_.HandheldAccountOf(trade.GetAccount());
      const std::string code = lookups_.SecurityCodeOf(trade.GetSecurity());
      // The fraction is dropped here; on update FillDesktopObject keeps a desktop fraction whose
      // whole part still matches the row.
      const std::int64_t units = WholeUnits(trade.GetQuantity());
      const Currency amount = trade.GetAmount();
      out.Int("Acct1", acct1);
      out.Int("Cate", 0);
      out.Money("Sum1", Currency());
      switch (trans_type) {
        case kStockBuyType:
        case kStockSellType: {
          const bool buy = trans_type == kStockBuyType;
          // Acct2 names the trade's own account; the signs mirror FillDesktopObject, so a buy
          // stored as -500 writes Sum2 500 and a sell's negative quantity writes positive units.
          out.Int("Acct2", acct1);
          out.Money("Sum2", buy ? -amount : amount);
          out.Kind(kSecuritiesSide, buy ? 1 : 2);
          out.Security(code, trade.Price, buy ? units : -units, trade.Commission, trade.TotalFee);
          break;
        }
        case kStockDividType:
          out.Int("Acct2", 0);
          out.Money("Sum2", Currency());
          out.Kind(kSecuritiesSide, 5);
          out.Security(code, 0.0, units, Currency(), Currency());
          break;
        case kStockQuotaType:
        case kStockBuyNewType:
          out.Int("Acct2", acct1);
          out.Money("Sum2", -amount);
          // pType 4 for a quota and 9 for a buy-new; both write the stored amount negated and the
          // quantity as stored.
          out.Kind(kSecuritiesSide, trans_type == kStockQuotaType ? 4 : 9);
          out.Security(code, trade.Price, units, Currency(), Currency());
          break;
        default:  // interest or dividend
          out.Int("Acct2", acct1);
          out.Money("Sum2", amount);
          out.Kind(kSecuritiesSide, 6);
          // The remaining trade kinds write the stored amount unchanged, with price 0 and quantity
          // 0.
          out.Security(code, 0.0, 0, Currency(), Currency());
          break;
      }
      break;
    }
  }
  // Date, description and update time are written for every kind, after the kind-specific columns.
  staging_.FieldByName("tDate")->SetAsDateTime(object.TDate);
  SetStagingText(*staging_.FieldByName("Description"), object.Description);
  staging_.FieldByName("UpdateTime")->SetAsDateTime(object.UpdateTime);
}

}  // namespace quillo
