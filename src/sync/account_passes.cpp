#include <string>

#include "platform/format.h"
#include "platform/messages.h"
#include "platform/ui_host.h"
#include "sync/account_reconciliation.h"
#include "sync/query_fields.h"

namespace quillo {
namespace {

// The pairing state of an account (column Syn of both pass queries).
enum PairState { kCounterpartMissing = 0, kPaired = 1, kNotChosen = 3 };

}  // namespace

AccountReconciliation::AccountReconciliation(TLfQuery& query, SyncReport& report)
    : query_(query), report_(report) {}

void AccountReconciliation::Run() {
  DesktopPass();
  HandheldPass();
}

// What differs between the two passes: which side's accounts they walk, how
// they find the counterpart of a pair, what they ask when it is gone, and how
// they drop the pair and the pairs of its account's transactions.
struct AccountReconciliation::PassSide {
  const char* accounts;             // the pass query, with the pairing state Syn
  const char* counterpart;          // followed by the account ID: the pair's other side
  const char* deleted_where;        // where it was deleted, as the question says
  const char* drop_pair;            // with the account ID
  const char* unpair_transactions;  // with the account ID twice
  void (AccountReconciliation::*make_counterpart)(TLfQuery& row);
};

void AccountReconciliation::DesktopPass() {
  Pass(
      {"SELECT A.*, IIF(C.PdaId=0,0,IIF(IsNull(C.PdaId),3,1)) AS Syn FROM SynAcct AS C RIGHT "
       "JOIN TBStdAcct AS A ON A.ID=C.DesktopID",
       "Select * From SynAccount As A,SynAcct As B Where A.ID=B.PdaID AND B.DesktopID=", "PDA",
       "Delete * From SynAcct Where DesktopID=%d",
       "Delete * From SynTrans Where DesktopId in (Select ID From TBTransaction Where AcctNo1=%d "
       "or AcctNo2=%d)",
       &AccountReconciliation::SendAcctToHandheld});
}

void AccountReconciliation::HandheldPass() {
  Pass(
      {"SELECT A.*, IIF(B.DesktopID=0,0,IIF(IsNULL(B.DesktopID),3,1)) AS Syn FROM SynAccount "
       "AS A LEFT JOIN SynAcct AS B ON A.ID=B.PdaID",
       "Select * From TBStdAcct As A,SynAcct As B Where A.ID=B.DesktopID AND B.PdaID=", "桌面",
       "Delete * From SynAcct Where PdaID=%d",
       "Delete * From SynTrans Where PdaId in (Select ID From SynTransaction Where Acct1=%d or "
       "Acct2=%d)",
       &AccountReconciliation::AdoptHandheldAcct});
}

void AccountReconciliation::Pass(const PassSide& side) {
  if (!query_.OpenSQL(side.accounts)) return;
  for (; !query_.Eof(); query_.Next()) {
    const int id = IntField(query_, "ID");
    switch (IntField(query_, "Syn")) {
      case kCounterpartMissing:
        (this->*side.make_counterpart)(query_);
        break;
      case kPaired:
        if (work_.HasRows(side.counterpart + std::to_string(id))) break;
        // The other side deleted the account: restore it, or drop the pair.
        if (AskYesNo(std::string(side.deleted_where) + "上的账户[" +
                     query_.FieldByName("Name")->AsString() + "]已被删除，是否恢复此账户？")) {
          (this->*side.make_counterpart)(query_);
        } else {
          work_.ExecSQL(Format(side.drop_pair, {id}));
        }
        // Its transactions are no longer paired: restored, they count as new.
        work_.ExecSQL(Format(side.unpair_transactions, {id, id}));
        break;
      default:
        break;
    }
    CurrentUiHost().ProcessMessages();
  }
  query_.Close();
}

}  // namespace quillo
