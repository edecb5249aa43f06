#include "ledger/transactions/stock_in_out.h"

#include "ledger/busi_setting.h"
#include "ledger/transactions/holding_recalc.h"

namespace quillo {

int BookGoldObjectID() {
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
  const std::optional<HoldingPosition> before = StoredHoldingPosition(Query(), TransTable(), ID);
  AcctNo1 = account_;
  AcctNo2 = 0;
  AssetID1 = trans_object_;
  AssetID2 = 0;
  Sum1 = amount_;
  Sum2 = Currency();
  if (!TAcctBalaAdjust::SaveTransaction()) return false;
  RecalcAfterShareChange(ID, before, {account_, trans_object_, TDate});
  return true;
}

bool TAcctBalaAdjust::DeleteShareMove() {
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

TNMarketBondIn::TNMarketBondIn(int table_kind) : TStockIn(table_kind) {
  TNMarketBondIn::Clear();
}
void TNMarketBondIn::Clear() {
  TStockIn::Clear();
  Category.TransType = 20;
}

TNMarketBondOut::TNMarketBondOut(int table_kind) : TStockOut(table_kind) {
  TNMarketBondOut::Clear();
}
void TNMarketBondOut::Clear() {
  TStockOut::Clear();
  Category.TransType = 21;
}

TFundIn::TFundIn(int table_kind) : TStockIn(table_kind) {
  TFundIn::Clear();
}
void TFundIn::Clear() {
  TStockIn::Clear();
  Category.TransType = 27;
}

TFundOut::TFundOut(int table_kind) : TStockOut(table_kind) {
  TFundOut::Clear();
}
void TFundOut::Clear() {
  TStockOut::Clear();
  Category.TransType = 28;
}

TGoldIn::TGoldIn(int table_kind) : TStockIn(table_kind) {
  TGoldIn::Clear();
}
void TGoldIn::Clear() {
  TStockIn::Clear();
  Category.TransType = 53;
  trans_object_ = BookGoldObjectID();
}

TGoldOut::TGoldOut(int table_kind) : TStockOut(table_kind) {
  TGoldOut::Clear();
}
void TGoldOut::Clear() {
  TStockOut::Clear();
  Category.TransType = 54;
  trans_object_ = BookGoldObjectID();
}

}  // namespace quillo
