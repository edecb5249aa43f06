/*
 * Stores a securities account's two codes and its market kind in TBSecurityAcct, one row per
 * account, through TStdAcct's load, save and delete steps. Before saving, the codes are trimmed
 * and cut to their limits. SetSecuAcctType ties the market kind to the account's currency; a plain
 * load does not.
 */
#include "ledger/accounts/security_acct.h"

#include "ledger/row_steps.h"
#include "platform/format.h"
#include "platform/text_helpers.h"

namespace quillo {

TSecurityAcct::TSecurityAcct() : TStdAcct(8, "我的股票", 0) {
  // The qualified call resets the kind to 1 and empties both codes.
  TSecurityAcct::Clear();
}

void TSecurityAcct::Clear() {
  TStdAcct::Clear();
  SecuAcctType = 1;
  code1.clear();
  code2.clear();
}

void TSecurityAcct::SetSecuAcctType(int kind) {
  switch (kind) {
    case 1:
      CurrType = 1;
      break;
    case 2:
    case 5:
      CurrType = 2;
      break;
    case 3:
    case 4:
      CurrType = 3;
      break;
    default:
      break;
  }
  // The kind is stored even when it is outside 1 to 5; only CurrType stays unchanged then.
  SecuAcctType = kind;
}

bool TSecurityAcct::LoadOwnRows() {
  if (!Query().OpenSQL(Format("select * from TBSecurityAcct where AcctID=%d", {ID}))) {
    return false;
  }
  if (Query().RecordCount() > 0) {
    code1 = Query().FieldByName("code1")->AsString();
    code2 = Query().FieldByName("code2")->AsString();
    // Loading sets SecuAcctType directly, so CurrType keeps the value read from TBStdAcct instead
    // of being derived from the kind.
    SecuAcctType = static_cast<int>(Query().FieldByName("SecuAcctType")->AsInteger());
  }
  Query().Close();
  return true;
}

bool TSecurityAcct::SaveOwnRows() {
  // The trimmed, cut codes are kept in the members as well as written, so after a save the object
  // holds what the row holds.
  code1 = SubStrGbk(Trim(code1), 1, Code1Limit);
  code2 = SubStrGbk(Trim(code2), 1, Code2Limit);
  return UpdateOrInsert(
      Query(), Format("select * from TBSecurityAcct where AcctID=%d", {ID}),
      Format("update TBSecurityAcct set code1=\"%s\",code2=\"%s\",SecuAcctType=%d where AcctID=%d",
             {DoubleQuotes(code1), DoubleQuotes(code2), SecuAcctType, ID}),
      Format("insert into TBSecurityAcct (AcctID,code1,code2,SecuAcctType) "
             "values(%d,\"%s\",\"%s\",%d)",
             {ID, DoubleQuotes(code1), DoubleQuotes(code2), SecuAcctType}));
}

bool TSecurityAcct::DeleteOwnRows() {
  return Query().ExecSQL(Format("delete from TBSecurityAcct where AcctID=%d", {ID}));
}

}  // namespace quillo
