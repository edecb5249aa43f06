/*
 * Handles moves of shares and gold into and out of an account, built on TAcctBalaAdjust, with
 * direction_ giving the sign of the move. After a share move is saved or deleted, the holding is
 * recalculated by moving average from that transaction onwards, so the cost of every later move
 * out follows the change.
 */
#include "ledger/transactions/stock_in_out.h"

#include "ledger/busi_setting.h"
#include "ledger/transactions/holding_recalc.h"

namespace quillo {

int BookGoldObjectID() {
  // The book's shared settings are used when present; otherwise a fresh settings object supplies
  // the gold object.
  if (BusiSetting() != nullptr) return BusiSetting()->GoldObjectID();
  TBusiSetting settings;
  return settings.GoldObjectID();
}

TStockIn::TStockIn(int table_kind) : TAcctBalaAdjust(table_kind) {
  TStockIn::Clear();
}

void TStockIn::Clear() {
  TAcctBalaAdjust::Clear();
  Category.TransType = 11;
  direction_ = 1;
}

bool TAcctBalaAdjust::SaveShareMove() {
  // The stored position is read before the save overwrites the row. This lets a change of account,
  // security or date also recalculate the holding the move left.
  const std::optional<HoldingPosition> before = StoredHoldingPosition(Query(), TransTable(), ID);
  SetSummary(account_, 0, trans_object_, 0, amount_, Currency());
  if (!TAcctBalaAdjust::SaveTransaction()) return false;
  RecalcAfterShareChange(ID, before, {account_, trans_object_, TDate});
  return true;
}

bool TAcctBalaAdjust::DeleteShareMove() {
  // An object that is not loaded is loaded first, so the account, security and date captured next
  // are those of the stored row, taken before it is deleted.
  if (!Loaded && !Load(ID)) return false;
  const HoldingPosition position{account_, trans_object_, TDate};
  const int id = ID;
  if (!TAcctBalaAdjust::DeleteTransaction()) return false;
  TBalanceList::HoldingRecalc(position.AcctID, id, position.Date, position.SecurityID);
  return true;
}

TStockOut::TStockOut(int table_kind) : TAcctBalaAdjust(table_kind) {
  TStockOut::Clear();
}

void TStockOut::Clear() {
  TAcctBalaAdjust::Clear();
  Category.TransType = 12;
  direction_ = -1;
}

bool TStockOut::SaveTransaction() {
  // The cost of shares moved out is what the holding gives them.
  cost_ = Currency();
  return SaveShareMove();
}

TGoldIn::TGoldIn(int table_kind) : TKindCode(table_kind) {
  TGoldIn::Clear();
}

void TGoldIn::Clear() {
  TKindCode::Clear();
  // The gold object is set on each Clear, so a cleared gold move always names the book's gold
  // object.
  trans_object_ = BookGoldObjectID();
}

TGoldOut::TGoldOut(int table_kind) : TKindCode(table_kind) {
  TGoldOut::Clear();
}

void TGoldOut::Clear() {
  TKindCode::Clear();
  trans_object_ = BookGoldObjectID();
}

}  // namespace quillo
