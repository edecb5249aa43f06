#include <string>

#include "handheld/last_ids.h"
#include "platform/format.h"
#include "platform/ui_host.h"
#include "sync/handheld_ids.h"
#include "sync/pairing_rules.h"
#include "sync/query_fields.h"
#include "sync/synchronize.h"
#include "sync/transaction_reconciliation.h"
#include "sync/update_time_rule.h"

namespace quillo {

void TSynchronize::SyncTransactions() {
  TransactionReconciliation(*FQuery).Run();
}

TransactionReconciliation::TransactionReconciliation(TLfQuery& query) : query_(query) {}

void TransactionReconciliation::Run() {
  CleanUp();
  DesktopPass();
  HandheldPass();
}

void TransactionReconciliation::CleanUp() {
  // Only pairs whose two sides are both gone.
  query_.ExecSQL(
      "Delete * From SynTrans Where PdaId not in (Select ID From SynTransaction) and DesktopId "
      "not in (Select ID From TBTransaction)");
}

void TransactionReconciliation::DesktopPass() {
  // The outer set is read once; deletions made on the way do not change it.
  // In ascending ID, so that new handheld rows keep the desktop's order.
  MustOpenSQL(query_,
              Format("SELECT A.*,B.PdaID,IIF(A.ID=B.DesktopID,1,0) AS Syn, (select AcctType from "
                     "TBStdAcct where ID=A.AcctNo1) as AcctType FROM TBTransaction AS A LEFT JOIN "
                     "SynTrans AS B ON A.ID=B.DesktopID WHERE AcctNo1 in %s and ((AcctNo2=0) or "
                     "(AcctNo2 in %s)) and TransType in (%s) ORDER BY A.ID",
                     {kPairedDesktopAccounts, kPairedDesktopAccounts, kReconciledTransTypes}));
  for (; !query_.Eof(); query_.Next()) {
    const int id = IntField(query_, "ID");
    const int trans_type = IntField(query_, "TransType");
    const int acct_type = IntField(query_, "AcctType");
    if (IntField(query_, "Syn") == 1) {
      ReconcilePairedDesktop(id, trans_type, acct_type);
    } else {
      if (trans_type == kCashXferType &&
          !TransferIsCopied(IntField(query_, "AcctNo1"), IntField(query_, "AcctNo2"), acct_type)) {
        continue;
      }
      CopyToHandheld(id, trans_type, acct_type);
    }
    CurrentUiHost().ProcessMessages();
  }
  query_.Close();
}

bool TransactionReconciliation::TransferIsCopied(int acct_no1, int acct_no2, int acct_type) {
  // A transfer between a securities account and an ordinary account has no
  // handheld form. Once paired (it came from the handheld), it is kept in
  // step like any other pair, and its deletion travels both ways.
  if (acct_no1 == 0 || acct_no2 == 0) return false;
  return SameSecuritySide(lookups_.AcctTypeOf(acct_no2), acct_type);
}

void TransactionReconciliation::CopyToHandheld(int desktop_id, int trans_type, int acct_type) {
  TStdTransaction* object = LoadDesktop(desktop_id, trans_type);
  if (object == nullptr) return;
  const std::int32_t pda_id = NextHandheldId(lookups_.Query(), LastTransId, "SynTransaction", "ID");
  MustOpenSQL(staging_, Format("select * from SynTransaction where ID=%d", {pda_id}));
  staging_.Append();
  FillStagingRow(*object, trans_type, acct_type, true);
  staging_.FieldByName("ID")->SetAsInteger(pda_id);
  staging_.Post();
  staging_.Close();
  lookups_.Exec(
      Format("insert into SynTrans(PDAID,DesktopID) values(%d,%d)", {pda_id, desktop_id}));
}

void TransactionReconciliation::ReconcilePairedDesktop(int desktop_id, int trans_type,
                                                       int acct_type) {
  MustOpenSQL(staging_,
              Format("select * from SynTransaction where ID=%d", {IntField(query_, "PdaID")}));
  if (staging_.Eof()) {
    // The handheld deleted it: the deletion wins, whenever either side changed.
    staging_.Close();
    if (TStdTransaction* object = LoadDesktop(desktop_id, trans_type)) object->Delete();
    return;
  }
  // Only a desktop change later than the handheld's is copied; otherwise the
  // handheld pass decides.
  if (UpdateTimeSeconds(*staging_.FieldByName("UpdateTime")) <
      UpdateTimeSeconds(*query_.FieldByName("UpdateTime"))) {
    if (TStdTransaction* object = LoadDesktop(desktop_id, trans_type)) {
      staging_.Edit();
      FillStagingRow(*object, trans_type, acct_type, false);
      staging_.Post();
    }
  }
  staging_.Close();
}

void TransactionReconciliation::HandheldPass() {
  // In ascending ID, so that same-day trades reach the desktop in the
  // handheld's order.
  MustOpenSQL(query_,
              Format("SELECT A.*,B.DesktopID,IIF(A.ID=B.PdaID,1,0) AS Syn FROM SynTransaction AS A "
                     "LEFT JOIN SynTrans AS B ON A.ID=B.PdaID WHERE Acct1 in %s and ((Acct2=0) or "
                     "(Acct2 in %s)) ORDER BY A.ID",
                     {kPairedHandheldAccounts, kPairedHandheldAccounts}));
  for (; !query_.Eof(); query_.Next()) {
    const int kind = DesktopKindOfHandheldCode(
        HandheldKindCode(IntField(query_, "tType"), IntField(query_, "pType")));
    if (IntField(query_, "Syn") == 1) {
      ReconcilePairedHandheld(kind);
    } else if (kind >= 0) {
      CopyToDesktop(kind);
    }
    CurrentUiHost().ProcessMessages();
  }
  query_.Close();
}

void TransactionReconciliation::CopyToDesktop(int kind) {
  TStdTransaction& object = objects_.Of(kind);
  object.Clear();
  if (!FillDesktopObject(kind, false)) return;
  SetCommonFields(object, false);
  // A pair only for a transaction really stored; anything else is tried
  // again at the next run.
  if (object.Save() && object.ID != 0) {
    lookups_.Exec(Format("insert into SynTrans(PDAID,DesktopID) values(%d,%d)",
                         {IntField(query_, "ID"), object.ID}));
  }
}

void TransactionReconciliation::ReconcilePairedHandheld(int kind) {
  const int desktop_id = IntField(query_, "DesktopID");
  MustOpenSQL(staging_, Format("select UpdateTime from TBTransaction where ID=%d", {desktop_id}));
  const bool found = !staging_.Eof();
  const std::int64_t desktop_time =
      found ? UpdateTimeSeconds(*staging_.FieldByName("UpdateTime")) : 0;
  staging_.Close();
  if (!found) {
    // The desktop deleted it: the handheld loses it with the new file.
    lookups_.Exec(Format("delete * from SynTransaction where ID=%d", {IntField(query_, "ID")}));
    return;
  }
  if (kind < 0 || desktop_time >= UpdateTimeSeconds(*query_.FieldByName("UpdateTime"))) return;
  // Loaded into the object of the handheld row's kind, the transaction is
  // saved as that kind.
  TStdTransaction& object = objects_.Of(kind);
  if (!object.Load(desktop_id) || object.ID != desktop_id) return;
  if (!FillDesktopObject(kind, true)) return;
  SetCommonFields(object, true);
  object.Save();
}

}  // namespace quillo
