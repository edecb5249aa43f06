#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "handheld/last_ids.h"
#include "platform/format.h"
#include "platform/ui_host.h"
#include "sync/handheld_ids.h"
#include "sync/pairing_rules.h"
#include "sync/query_fields.h"
#include "sync/synchronize.h"
#include "sync/transaction_reconciliation.h"
#include "sync/transaction_versions.h"
#include "sync/update_time_rule.h"

namespace quillo {

// The status text of the step, followed by the progress of a long pass.
constexpr const char* kTransactionStep = "开始同步交易记录";

void TSynchronize::SyncTransactions() {
  TransactionReconciliation(*FQuery, FReport, [this](const std::string& text) {
    DoStatus(text);
  }).Run();
}

TransactionReconciliation::TransactionReconciliation(TLfQuery& query, SyncReport& report,
                                                     PassProgress::StatusProc status)
    : query_(query), report_(report), status_(std::move(status)) {}

void TransactionReconciliation::Skip(const std::string& why) {
  report_.Skip(IntField(query_, "ID"), why);
}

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

namespace {

// The kinds whose rows name a security.
bool IsSecurityKind(int kind) {
  return kind >= kStockInType && kind <= kStockInterestType;
}

}  // namespace

void TransactionReconciliation::DesktopPass() {
  // The outer set is read once; deletions made on the way do not change it.
  // In ascending ID, so that new handheld rows keep the desktop's order.
  MustOpenSQL(query_,
              Format("SELECT A.*,B.PdaID,IIF(A.ID=B.DesktopID,1,0) AS Syn, (select AcctType from "
                     "TBStdAcct where ID=A.AcctNo1) as AcctType FROM TBTransaction AS A LEFT JOIN "
                     "SynTrans AS B ON A.ID=B.DesktopID WHERE AcctNo1 in %s and ((AcctNo2=0) or "
                     "(AcctNo2 in %s)) and TransType in (%s) ORDER BY A.ID",
                     {kPairedDesktopAccounts, kPairedDesktopAccounts, kReconciledTransTypes}));
  PassProgress progress(status_, kTransactionStep, static_cast<std::size_t>(query_.RecordCount()));
  partner_times_.Load(lookups_.Query(), "SynTransaction");
  for (; !query_.Eof(); query_.Next()) {
    progress.Step();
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
  report_.Created(SyncReport::Side::kHandheld, SyncReport::Kind::kTransactions,
                  SyncReport::TransactionName(object->Description, object->TDate));
}

void TransactionReconciliation::ReconcilePairedDesktop(int desktop_id, int trans_type,
                                                       int acct_type) {
  const int pda_id = IntField(query_, "PdaID");
  const std::int64_t desktop_time = UpdateTimeSeconds(*query_.FieldByName("UpdateTime"));
  // Nothing to do in this pass when the staged row is there and not older.
  if (const auto staged_time = partner_times_.Find(pda_id);
      staged_time && *staged_time >= desktop_time) {
    return;
  }
  MustOpenSQL(staging_, Format("select * from SynTransaction where ID=%d", {pda_id}));
  if (staging_.Eof()) {
    // The handheld deleted it: the deletion wins, whenever either side changed.
    staging_.Close();
    TStdTransaction* object = LoadDesktop(desktop_id, trans_type);
    if (object != nullptr && object->Delete()) {
      report_.Deleted(SyncReport::Side::kDesktop, SyncReport::Kind::kTransactions,
                      SyncReport::TransactionName(query_.FieldByName("Description")->AsString(),
                                                  query_.FieldByName("TDate")->AsDateTime()));
    }
    return;
  }
  // Only a desktop change later than the handheld's is copied; otherwise the
  // handheld pass decides.
  if (UpdateTimeSeconds(*staging_.FieldByName("UpdateTime")) < desktop_time) {
    if (TStdTransaction* object = LoadDesktop(desktop_id, trans_type)) {
      // Changed on the handheld too since the last run: its version is
      // overwritten, and the report keeps it.
      if (report_.ChangedOnBothSides(query_.FieldByName("UpdateTime")->AsDateTime(),
                                     staging_.FieldByName("UpdateTime")->AsDateTime())) {
        report_.RecordConflict(DesktopVersion(*object), HandheldVersion(staging_),
                               SyncReport::Side::kDesktop);
      }
      staging_.Edit();
      FillStagingRow(*object, trans_type, acct_type, false);
      staging_.Post();
      partner_times_.Set(pda_id, UpdateTimeSeconds(*staging_.FieldByName("UpdateTime")));
      report_.Changed(SyncReport::Side::kHandheld, SyncReport::Kind::kTransactions,
                      SyncReport::TransactionName(object->Description, object->TDate));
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
  PassProgress progress(status_, kTransactionStep, static_cast<std::size_t>(query_.RecordCount()));
  partner_times_.Load(lookups_.Query(), "TBTransaction");
  for (; !query_.Eof(); query_.Next()) {
    progress.Step();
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
  if (!FillDesktopObject(kind, false)) {
    Skip(SkipReason(kind));
    return;
  }
  SetCommonFields(object, false);
  // A pair only for a transaction really stored; anything else is tried
  // again at the next run.
  if (object.Save() && object.ID != 0) {
    lookups_.Exec(Format("insert into SynTrans(PDAID,DesktopID) values(%d,%d)",
                         {IntField(query_, "ID"), object.ID}));
    report_.Created(SyncReport::Side::kDesktop, SyncReport::Kind::kTransactions,
                    SyncReport::TransactionName(object.Description, object.TDate));
  } else {
    Skip(SkipReason(kind));
  }
}

std::string TransactionReconciliation::SkipReason(int kind) {
  if (kind == kIncomeType && lookups_.DesktopCategoryOf(IntField(query_, "Cate")).id == 0) {
    return SyncReport::kNoCategoryPair;
  }
  const std::string code = query_.FieldByName("SecuCode")->AsString();
  if (IsSecurityKind(kind) && lookups_.SecurityIdOfCode(code) == 0) {
    return SyncReport::kUnknownSecurity + code;
  }
  return SyncReport::kSaveRefused;
}

void TransactionReconciliation::ReconcilePairedHandheld(int kind) {
  const int desktop_id = IntField(query_, "DesktopID");
  const std::optional<std::int64_t> found = partner_times_.Find(desktop_id);
  const std::int64_t desktop_time = found.value_or(0);
  if (!found) {
    // The desktop deleted it: the handheld loses it with the new file.
    lookups_.Exec(Format("delete * from SynTransaction where ID=%d", {IntField(query_, "ID")}));
    report_.Deleted(SyncReport::Side::kHandheld, SyncReport::Kind::kTransactions,
                    SyncReport::TransactionName(query_.FieldByName("Description")->AsString(),
                                                query_.FieldByName("TDate")->AsDateTime()));
    return;
  }
  if (kind < 0 || desktop_time >= UpdateTimeSeconds(*query_.FieldByName("UpdateTime"))) return;
  // Loaded into the object of the handheld row's kind, the transaction is
  // saved as that kind.
  TStdTransaction& object = objects_.Of(kind);
  if (!object.Load(desktop_id) || object.ID != desktop_id) return;
  // Changed on the desktop too since the last run: its version is
  // overwritten, and the report keeps it.
  const bool conflict =
      report_.ChangedOnBothSides(object.UpdateTime, query_.FieldByName("UpdateTime")->AsDateTime());
  const SyncReport::TxVersion desktop = DesktopVersion(object);
  if (!FillDesktopObject(kind, true)) {
    Skip(SkipReason(kind));
    return;
  }
  SetCommonFields(object, true);
  if (!object.Save()) {
    // Tried again at the next run: the handheld row keeps its later time.
    Skip(SkipReason(kind));
    return;
  }
  if (conflict) {
    report_.RecordConflict(desktop, HandheldVersion(query_), SyncReport::Side::kHandheld);
  }
  partner_times_.Set(desktop_id, UpdateTimeSeconds(object.UpdateTime));
  report_.Changed(SyncReport::Side::kDesktop, SyncReport::Kind::kTransactions,
                  SyncReport::TransactionName(object.Description, object.TDate));
}

}  // namespace quillo
