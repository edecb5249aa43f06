/*
 * Keeps a credit card's limit in TBCreditCardAcct, one row per account keyed by AcctID. The load,
 * save and delete here are the kind's own steps, which TStdAcct runs after the common load and
 * save and before the common delete.
 */
#include "ledger/accounts/credit_card_acct.h"

#include "ledger/row_steps.h"
#include "platform/format.h"

namespace quillo {

TCreditCardAcct::TCreditCardAcct() : TStdAcct(3, "我的信用卡", 0) {
  // The qualified call resets Limited as well as the common fields.
  TCreditCardAcct::Clear();
}

void TCreditCardAcct::Clear() {
  TStdAcct::Clear();
  Limited = Currency();
}

bool TCreditCardAcct::LoadOwnRows() {
  if (!Query().OpenSQL(Format("select  * from TBCreditCardAcct  where AcctID=%d", {ID}))) {
    return false;
  }
  // A missing row leaves Limited at the zero Clear gave it, and the load still succeeds.
  if (Query().RecordCount() > 0) Limited = Query().FieldByName("limited")->AsCurrency();
  Query().Close();
  return true;
}

bool TCreditCardAcct::SaveOwnRows() {
  const std::string limit = Limited.ToString();
  return UpdateOrInsert(
      Query(), Format("select * from TBCreditCardAcct where AcctID=%d", {ID}),
      Format("update TBCreditCardAcct set Limited=%s  where AcctID=%d", {limit, ID}),
      Format("insert into TBCreditCardAcct (AcctID,Limited) values(%d,%s)", {ID, limit}));
}

bool TCreditCardAcct::DeleteOwnRows() {
  return Query().ExecSQL(Format("delete from TBCreditCardAcct where AcctID=%d", {ID}));
}

}  // namespace quillo
