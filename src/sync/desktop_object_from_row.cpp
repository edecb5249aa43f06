// How a staged handheld row is written into a desktop transaction object.
#include <cstdint>
#include <string>

#include "handheld/handheld_layout.h"
#include "ledger/transactions/acct_bala_adjust.h"
#include "ledger/transactions/inc_exp.h"
#include "ledger/transactions/stock_in_out.h"
#include "ledger/transactions/stock_trans.h"
#include "ledger/transactions/xfer.h"
#include "sync/query_fields.h"
#include "sync/staging_text.h"
#include "sync/transaction_reconciliation.h"

namespace quillo {
namespace {

Currency MoneyField(TLfQuery& row, const char* column) {
  return row.FieldByName(column)->AsCurrency();
}

// The row's quantity as units times 10000. The file holds whole units only:
// on an update, a desktop quantity whose whole part is the row's keeps its
// fraction (`held` is the desktop quantity, unsigned).
Currency RowUnits(TLfQuery& row, Currency held) {
  const std::int64_t quantity = row.FieldByName("Quantity")->AsInteger();
  const std::int64_t whole = quantity < 0 ? -quantity : quantity;
  if (held.Raw() / 10000 == whole && held.Raw() % 10000 != 0) {
    return quantity < 0 ? -held : held;
  }
  return Currency::FromRaw(quantity * 10000);
}

// Whether `text` is only what the handheld keeps of `desktop`: the cut for
// the staging table or for the file.
bool IsCutOf(const std::string& text, const std::string& desktop, TField& column) {
  if (text == desktop) return true;
  const int size = column.Size();
  return (size > 0 && text == CutToCharacters(desktop, static_cast<std::size_t>(size))) ||
         text == CutForHandheldField(desktop, kTransactionDescriptionUnits);
}

}  // namespace

int TransactionReconciliation::SecurityOfRow(int held_security) {
  const std::string code = query_.FieldByName("SecuCode")->AsString();
  if (held_security != 0 &&
      lookups_.SecurityCodeOf(held_security) == SyncLookups::DesktopSecurityCode(code)) {
    return held_security;
  }
  return lookups_.SecurityIdOfCode(code);
}

bool TransactionReconciliation::FillDesktopObject(int kind, bool update) {
  TLfQuery& row = query_;
  TStdTransaction& object = objects_.Of(kind);
  const int handheld_acct1 = IntField(row, "Acct1");
  const int handheld_acct2 = IntField(row, "Acct2");
  const int acct1 = lookups_.DesktopAccountOf(handheld_acct1);
  const int acct2 = handheld_acct2 != 0 ? lookups_.DesktopAccountOf(handheld_acct2) : 0;
  const Currency sum1 = MoneyField(row, "Sum1");
  const Currency sum2 = MoneyField(row, "Sum2");

  switch (kind) {
    case kIncomeType: {
      auto& inc_exp = dynamic_cast<TIncExp&>(object);
      inc_exp.SetAccount(acct1);
      // The category decides income or expense; a category without a pair
      // changes nothing, and the transaction keeps the sign its type gives.
      inc_exp.SetCategory(lookups_.DesktopCategoryOf(IntField(row, "Cate")).id);
      inc_exp.SetAmount(inc_exp.TransType() == kIncomeType ? sum1 : -sum1);
      return true;
    }
    case kCashXferType: {
      auto& xfer = dynamic_cast<TCashXfer&>(object);
      const int from = sum1 >= Currency() ? acct2 : acct1;
      const int to = sum1 >= Currency() ? acct1 : acct2;
      // Never a transfer from or to no account.
      if (from == 0 || to == 0) return false;
      xfer.SetFromAcct(from);
      xfer.SetToAcct(to);
      xfer.SetCurrency(lookups_.CurrencyOfAccount(from));
      xfer.SetAmount(Abs(sum1));
      return true;
    }
    case kCashAdjustType: {
      auto& adjust = dynamic_cast<TCashAdjust&>(object);
      adjust.SetAccount(acct1);
      adjust.SetTransObject(lookups_.CurrencyOfAccount(acct1));
      adjust.SetDirection(sum1 >= Currency() ? 1 : -1);
      adjust.SetAmount(Abs(sum1));
      return true;
    }
    case kStockInType:
    case kStockOutType: {
      auto& move = dynamic_cast<TAcctBalaAdjust&>(object);
      const int security = SecurityOfRow(update ? move.GetTransObject() : 0);
      if (security == 0) return false;
      move.SetAccount(acct1);
      move.SetTransObject(security);
      const Currency units = RowUnits(row, update ? move.GetAmount() : Currency());
      if (kind == kStockInType) {
        move.SetAmount(units);
        move.SetCost(sum2);
      } else {
        move.SetAmount(-units);
      }
      return true;
    }
    default:
      break;
  }

  auto& trade = dynamic_cast<TStockTrans&>(object);
  const int security = SecurityOfRow(update ? trade.GetSecurity() : 0);
  if (security == 0) return false;
  const Currency held = update ? trade.GetQuantity() : Currency();
  trade.SetAccount(acct1);
  trade.SetSecurity(security);
  if (kind == kStockDividType) {
    trade.SetQuantity(RowUnits(row, held));
    return true;
  }
  // The file names the trade's own account where the desktop keeps a cash
  // account of its own: an update keeps the desktop's.
  if (!(update && handheld_acct2 == handheld_acct1)) trade.SetCashAccount(acct2);
  if (kind == kStockInterestType) {
    trade.SetAmount(sum2);
    return true;
  }
  trade.Price = row.FieldByName("Price")->AsFloat();
  const Currency units = RowUnits(row, held);
  trade.SetQuantity(kind == kStockSellType ? -units : units);
  trade.SetAmount(kind == kStockSellType ? sum2 : -sum2);
  if (kind == kStockBuyType || kind == kStockSellType) {
    trade.Commission = MoneyField(row, "Commission");
    trade.TotalFee = MoneyField(row, "Fee");
  }
  return true;
}

void TransactionReconciliation::SetCommonFields(TStdTransaction& object, bool update) {
  TLfQuery& row = query_;
  object.SetTDate(row.FieldByName("tDate")->AsDateTime());
  const std::string description = row.FieldByName("Description")->AsString();
  // A description the file had to cut keeps its whole desktop text.
  if (!update || !IsCutOf(description, object.Description, *row.FieldByName("Description"))) {
    object.Description = description;
  }
  object.SetUpdateTime(row.FieldByName("UpdateTime")->AsDateTime());
}

}  // namespace quillo
