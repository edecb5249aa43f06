/*
 * Implements the securities trade kinds. The buy, sale, bonus-share and interest kinds check the
 * account and security, rebuild their statement lines from fields that SetQuantity and SetAmount
 * have already signed, and then call SaveTrade. SaveTrade copies the fields into the summary
 * columns, runs the base save and recalculates the holding. LoadRow reads the fields back from the
 * summary columns and the first statement line; kinds with a cash side also call LoadCashSide.
 * Deleting loads the row first when needed, so the holding key is known for the recalculation that
 * follows the base delete.
 */
#include "ledger/transactions/stock_trans.h"

#include <cstdlib>

#include "book/err_process.h"
#include "ledger/transactions/account_currency.h"
#include "ledger/transactions/holding_recalc.h"
#include "ledger/transactions/stock_in_out.h"
#include "platform/format.h"

namespace quillo {
namespace {

// Category code put on the security and cash lines of a buy or a sale.
constexpr int kTradeCategory = 20;
// Category code of interest lines; the security line keeps it even when the interest reduces cost.
constexpr int kInterestCategory = 24;

}  // namespace

TStockTrans::TStockTrans(int table_kind) : TStdTransaction(table_kind) {
  // The qualified call resets this class's fields; derived constructors call their own Clear
  // afterwards to set their kind code.
  TStockTrans::Clear();
}

void TStockTrans::Clear() {
  TStdTransaction::Clear();
  cost_ = quantity_ = amount_ = Currency();
  currency_ = security_ = secu_acct_ = cash_acct_ = 0;
}

void TStockTrans::SetAccount(int acct_id) {
  secu_acct_ = acct_id;
  // The trade currency follows the account only when the account's currency type is found;
  // otherwise the earlier currency stays.
  if (const std::optional<int> curr_type = AccountCurrType(acct_id)) currency_ = *curr_type;
}

// Signs the quantity by kind code, so the kind code must be set first. Units in (e.g. 13, a share
// purchase) stay positive, units out (e.g. 14) are negated, and 18, 26 and 31 carry no units. An
// unknown kind leaves quantity_ unchanged. Example: 100 units on kind 14 are stored as -100, and
// GetQuantity returns 100.
void TStockTrans::SetQuantity(Currency quantity) {
  switch (TransType()) {
    case 11:
    case 13:
    case 15:
    case 16:
    case 17:
    case 20:
    case 22:
    case 27:
    case 29:
    case 32:
    case 53:
    case 55:
      quantity_ = quantity;
      break;
    case 12:
    case 14:
    case 19:
    case 21:
    case 23:
    case 24:
    case 25:
    case 28:
    case 30:
    case 54:
    case 56:
      quantity_ = -quantity;
      break;
    case 18:
    case 26:
    case 31:
      quantity_ = Currency();
      break;
    default:
      break;
  }
}

// Signs money the other way round: money paid (e.g. 13, and also 32) is stored negative, money
// received (e.g. 14, 18) positive, and pure share moves (11, 12, 15, 20, 21, 27, 28) carry none.
// Example: 500 on kind 13 is stored as -500. An unknown kind leaves amount_ unchanged.
void TStockTrans::SetAmount(Currency amount) {
  switch (TransType()) {
    case 13:
    case 16:
    case 17:
    case 22:
    case 29:
    case 32:
    case 55:
      amount_ = -amount;
      break;
    case 14:
    case 18:
    case 19:
    case 23:
    case 24:
    case 25:
    case 26:
    case 30:
    case 31:
    case 56:
      amount_ = amount;
      break;
    case 11:
    case 12:
    case 15:
    case 20:
    case 21:
    case 27:
    case 28:
      amount_ = Currency();
      break;
    default:
      break;
  }
}

bool TStockTrans::LoadRow(int id) {
  if (!TStdTransaction::LoadRow(id)) return false;
  secu_acct_ = AcctNo1;
  security_ = AssetID1;
  quantity_ = Sum1;
  // The cost is taken from the first line only when that line belongs to the same account and
  // security; otherwise it stays zero.
  cost_ = Currency();
  if (Statements.Count() > 0) {
    const TStatement line = Statements.Get(0);
    if (line.AcctID == AcctNo1 && line.TransObjectID == AssetID1) cost_ = line.Cost;
  }
  return true;
}

void TStockTrans::LoadCashSide() {
  cash_acct_ = AcctNo2;
  amount_ = Sum2;
  if (Statements.Count() >= 2) {
    const TStatement line = Statements.Get(1);
    // The currency is read from the second line only when that line is on the cash account;
    // otherwise the earlier currency is kept.
    if (line.AcctID == cash_acct_) currency_ = line.TransObjectID;
  }
}

bool TStockTrans::HasSecurityKeys() const {
  // Both the securities account and the security must be non-zero; otherwise an error goes to the
  // error hook and the save stops before any line is built.
  if (secu_acct_ != 0 && security_ != 0) return true;
  TErrProcess::ReportError("账户、证券信息不足");
  return false;
}

int TStockTrans::CashLineAccount() {
  // Example: with cash_acct_ 0, a lookup result of "35" gives 35. An empty or non-positive result
  // gives secu_acct_.
  if (cash_acct_ > 0) return cash_acct_;
  const std::string own = Query().LookupString(
      Format("select  CAccT from TBStdAcct  where ID=%d", {secu_acct_}), "CAccT");
  const int own_cash = own.empty() ? 0 : std::atoi(own.c_str());
  return own_cash > 0 ? own_cash : secu_acct_;
}

bool TStockTrans::SaveTrade() {
  // The stored position is read before anything is written, so the recalculation gets both the old
  // and the new position.
  const std::optional<HoldingPosition> before = StoredHoldingPosition(Query(), TransTable(), ID);
  // Writes the signed amount as the first line's money value, except for kind 32, whose lines are
  // kept as they are.
  if (Statements.Count() > 0 && TransType() != 32) {
    TStatement line = Statements.Get(0);
    line.ESum = amount_;
    Statements.Put(0, line);
  }
  AcctNo1 = secu_acct_;
  // AcctNo2 is the cash account, else the securities account's own cash account, else the
  // securities account; here any non-zero lookup result is used.
  if (cash_acct_ >= 1) {
    AcctNo2 = cash_acct_;
  } else {
    const std::string own = Query().LookupString(
        Format("select CAcct,CurrType from TBStdAcct Where ID=%d", {secu_acct_}), "CAcct");
    const int own_cash = own.empty() ? 0 : std::atoi(own.c_str());
    AcctNo2 = own_cash != 0 ? own_cash : secu_acct_;
  }
  AssetID1 = security_;
  // Takes the second line's object (the trade currency for kinds that build a cash line); with
  // fewer than two lines the old value stays.
  AssetID2 = Statements.Count() >= 2 ? Statements.Get(1).TransObjectID : AssetID2;
  Sum1 = quantity_;
  Sum2 = amount_;
  if (!TStdTransaction::SaveTransaction()) return false;
  // The holding is recalculated only after the base save succeeds, using the id the row now has.
  RecalcAfterShareChange(ID, before, {secu_acct_, security_, TDate});
  return true;
}

bool TStockTrans::DeleteTransaction() {
  // Loads the row when it is not loaded, so that the account, security and date are known.
  if (!Loaded && !Load(ID)) return false;
  // The position and id are copied before the base delete, so the recalculation can still use them
  // afterwards.
  const HoldingPosition position{secu_acct_, security_, TDate};
  const int id = ID;
  if (!TStdTransaction::DeleteTransaction()) return false;
  TBalanceList::HoldingRecalc(position.AcctID, id, position.Date, position.SecurityID);
  return true;
}

TBuy::TBuy(int table_kind) : TStockTrans(table_kind) {}

bool TBuy::LoadRow(int id) {
  if (!TStockTrans::LoadRow(id)) return false;
  LoadCashSide();
  return true;
}

bool TBuy::SaveTransaction() {
  if (!HasSecurityKeys()) return false;
  // The cash line's account is found before the lines are cleared. The security line holds the
  // signed units and the amount negated (paid money as a positive cost); the cash line holds the
  // signed amount in the trade currency.
  const int cash_line = CashLineAccount();
  Statements.Clear();
  Statements.Add({0, secu_acct_, kTradeCategory, security_, quantity_, -amount_, {}, {}});
  Statements.Add({0, cash_line, kTradeCategory, currency_, amount_, {}, {}, {}});
  return SaveTrade();
}

TSell::TSell(int table_kind) : TStockTrans(table_kind) {}

bool TSell::LoadRow(int id) {
  if (!TStockTrans::LoadRow(id)) return false;
  LoadCashSide();
  return true;
}

bool TSell::SaveTransaction() {
  if (!HasSecurityKeys()) return false;
  const int cash_line = CashLineAccount();
  Statements.Clear();
  Statements.Add({0, secu_acct_, kTradeCategory, security_, quantity_, {}, {}, {}});
  // The cash line takes the unsigned amount. The last two lines start empty, one on the cash
  // account and one on account -1, for the holding recalculation to fill.
  Statements.Add({0, cash_line, kTradeCategory, currency_, GetAmount(), {}, {}, {}});
  // The profit lines, filled by the holding recalculation.
  Statements.Add({0, cash_line, 0, currency_, {}, {}, {}, {}});
  Statements.Add({0, -1, 0, currency_, {}, {}, {}, {}});
  return SaveTrade();
}

TStockDivid::TStockDivid(int table_kind) : TStockTrans(table_kind) {
  TStockDivid::Clear();
}

void TStockDivid::Clear() {
  TStockTrans::Clear();
  Category.TransType = 15;
}

bool TStockDivid::SaveTransaction() {
  if (!HasSecurityKeys()) return false;
  Statements.Clear();
  // The security line gains the units and a line on account -1 takes the opposite count, so the
  // lines balance in units with no money.
  Statements.Add({0, secu_acct_, 0, security_, quantity_, {}, {}, {}});
  Statements.Add({0, -1, 0, security_, -quantity_, {}, {}, {}});
  SetSummary(secu_acct_, 0, security_, 0, quantity_, Currency());
  return SaveTrade();
}

TStockInterest::TStockInterest(int table_kind) : TStockTrans(table_kind) {
  TStockInterest::Clear();
}

void TStockInterest::Clear() {
  TStockTrans::Clear();
  Category.TransType = 18;
  reduces_cost_ = false;
}

bool TStockInterest::LoadRow(int id) {
  if (!TStockTrans::LoadRow(id)) return false;
  LoadCashSide();
  if (Statements.Count() > 0) {
    const TStatement line = Statements.Get(0);
    // The reduces-cost flag is restored as true only when the first line is on the same account
    // and security and has a non-zero cost.
    reduces_cost_ =
        line.AcctID == secu_acct_ && line.TransObjectID == security_ && line.Cost != Currency();
  }
  return true;
}

bool TStockInterest::SaveTransaction() {
  if (!HasSecurityKeys()) return false;
  const int cash_line = CashLineAccount();
  Statements.Clear();
  // Example, amount 50: with reduces cost, the security line gets cost -50 and the cash line +50
  // with no category, and no third line is added. Without it, the security line has no cost, the
  // cash line gets +50 under the interest category, and a line on account -1 gets -50.
  const Currency cost = reduces_cost_ ? -amount_ : Currency();
  Statements.Add({0, secu_acct_, kInterestCategory, security_, {}, cost, {}, {}});
  Statements.Add(
      {0, cash_line, reduces_cost_ ? 0 : kInterestCategory, currency_, amount_, {}, {}, {}});
  if (!reduces_cost_) {
    Statements.Add({0, -1, kInterestCategory, currency_, -amount_, {}, {}, {}});
  }
  SetSummary(secu_acct_, cash_acct_, security_, 0, Currency(), amount_);
  return SaveTrade();
}

TGoldBuy::TGoldBuy(int table_kind) : TKindCode(table_kind) {
  TGoldBuy::Clear();
}

void TGoldBuy::Clear() {
  TKindCode::Clear();
  // TKindCode::Clear has set the kind code; the security then becomes the book's gold object,
  // which is -1 when it cannot be had.
  security_ = BookGoldObjectID();
}

TGoldSell::TGoldSell(int table_kind) : TKindCode(table_kind) {
  TGoldSell::Clear();
}

void TGoldSell::Clear() {
  TKindCode::Clear();
  security_ = BookGoldObjectID();
}

}  // namespace quillo
