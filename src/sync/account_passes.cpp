#include "platform/format.h"
#include "platform/messages.h"
#include "platform/ui_host.h"
#include "sync/account_reconciliation.h"

namespace quillo {
namespace {

// The pairing state of an account (column Syn of both pass queries).
enum PairState { kCounterpartMissing = 0, kPaired = 1, kNotChosen = 3 };

int Int(TLfQuery& q, const char* field) {
  return static_cast<int>(q.FieldByName(field)->AsInteger());
}

}  // namespace

AccountReconciliation::AccountReconciliation(TLfQuery& query) : query_(query) {}

void AccountReconciliation::Run() {
  DesktopPass();
  HandheldPass();
}

void AccountReconciliation::DesktopPass() {
  if (!query_.OpenSQL("SELECT A.*, IIF(C.PdaId=0,0,IIF(IsNull(C.PdaId),3,1)) AS Syn FROM SynAcct "
                      "AS C RIGHT JOIN TBStdAcct AS A ON A.ID=C.DesktopID")) {
    return;
  }
  for (; !query_.Eof(); query_.Next()) {
    const int id = Int(query_, "ID");
    switch (Int(query_, "Syn")) {
      case kCounterpartMissing:
        SendAcctToHandheld(query_);
        break;
      case kPaired:
        if (work_.HasRows(
                "Select * From SynAccount As A,SynAcct As B Where A.ID=B.PdaID AND B.DesktopID=" +
                std::to_string(id))) {
          break;
        }
        // The handheld account was deleted on the device.
        if (AskYesNo("PDA上的账户[" + query_.FieldByName("Name")->AsString() +
                     "]已被删除，是否恢复此账户？")) {
          SendAcctToHandheld(query_);
        } else {
          work_.ExecSQL(Format("Delete * From SynAcct Where DesktopID=%d", {id}));
        }
        // Its transactions are no longer paired: restored, they count as new.
        work_.ExecSQL(
            Format("Delete * From SynTrans Where DesktopId in (Select ID From TBTransaction Where "
                   "AcctNo1=%d or AcctNo2=%d)",
                   {id, id}));
        break;
      default:
        break;
    }
    CurrentUiHost().ProcessMessages();
  }
  query_.Close();
}

void AccountReconciliation::HandheldPass() {
  if (!query_.OpenSQL("SELECT A.*, IIF(B.DesktopID=0,0,IIF(IsNULL(B.DesktopID),3,1)) AS Syn "
                      "FROM SynAccount AS A LEFT JOIN SynAcct AS B ON A.ID=B.PdaID")) {
    return;
  }
  for (; !query_.Eof(); query_.Next()) {
    const int id = Int(query_, "ID");
    switch (Int(query_, "Syn")) {
      case kCounterpartMissing:
        AdoptHandheldAcct(query_);
        break;
      case kPaired:
        if (work_.HasRows(
                "Select * From TBStdAcct As A,SynAcct As B Where A.ID=B.DesktopID AND B.PdaID=" +
                std::to_string(id))) {
          break;
        }
        // The desktop account was deleted.
        if (AskYesNo("桌面上的账户[" + query_.FieldByName("Name")->AsString() +
                     "]已被删除，是否恢复此账户？")) {
          AdoptHandheldAcct(query_);
        } else {
          work_.ExecSQL(Format("Delete * From SynAcct Where PdaID=%d", {id}));
        }
        work_.ExecSQL(Format(
            "Delete * From SynTrans Where PdaId in (Select ID From SynTransaction Where Acct1=%d "
            "or Acct2=%d)",
            {id, id}));
        break;
      default:
        break;
    }
    CurrentUiHost().ProcessMessages();
  }
  query_.Close();
}

}  // namespace quillo
