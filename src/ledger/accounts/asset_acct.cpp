/*
 * Asset account that adds one TBAssetAcct row, keyed by the account ID, to the standard account.
 * Its own fields are reset in Clear and are loaded, saved or deleted against that table by the
 * OwnRows methods.
 */
#include "ledger/accounts/asset_acct.h"

#include "ledger/row_steps.h"
#include "platform/format.h"
#include "platform/text_helpers.h"

namespace quillo {

TAssetAcct::TAssetAcct() : TStdAcct(7, "我的资产", 0) {
  // The qualified call runs this class's Clear explicitly, so the asset fields start from their
  // defaults.
  TAssetAcct::Clear();
}

void TAssetAcct::Clear() {
  TStdAcct::Clear();
  AssetName.clear();
  AssetValue = Currency();
  AssetCalueCurrency = 0;
  AssetType = 0;
  DebtAcctID = 0;
}

bool TAssetAcct::LoadOwnRows() {
  TLfQuery& q = Query();
  if (!q.OpenSQL(Format("select * from TBAssetAcct where AcctID=%d", {ID}))) return false;
  // When no row exists, the fields keep their current values and the load still succeeds; false
  // comes only from a query that fails to open.
  if (q.RecordCount() > 0) {
    AssetName = q.FieldByName("AssetName")->AsString();
    AssetValue = q.FieldByName("AssetValue")->AsCurrency();
    AssetCalueCurrency = static_cast<int>(q.FieldByName("AssetCalueCurrency")->AsInteger());
    AssetType = static_cast<int>(q.FieldByName("AssetType")->AsInteger());
    DebtAcctID = static_cast<int>(q.FieldByName("DebtAcctID")->AsInteger());
  }
  q.Close();
  return true;
}

bool TAssetAcct::SaveOwnRows() {
  return UpdateOrInsert(
      Query(), Format("select * from TBAssetAcct where AcctID=%d", {ID}),
      Format("update TBAssetAcct set AssetName=\"%s\",AssetValue=%s,AssetCalueCurrency=%d,"
             "AssetType=%d,DebtAcctID=%d where AcctID=%d",
             {DoubleQuotes(AssetName), AssetValue.ToString(), AssetCalueCurrency, AssetType,
              DebtAcctID, ID}),
      Format("insert into TBAssetAcct (AcctID,AssetName,AssetValue,AssetCalueCurrency,AssetType,"
             "DebtAcctID) values(%d,\"%s\",%s,%d,%d,%d)",
             {ID, DoubleQuotes(AssetName), AssetValue.ToString(), AssetCalueCurrency, AssetType,
              DebtAcctID}));
}

bool TAssetAcct::DeleteOwnRows() {
  return Query().ExecSQL(Format("delete from TBAssetAcct where AcctID=%d", {ID}));
}

}  // namespace quillo
