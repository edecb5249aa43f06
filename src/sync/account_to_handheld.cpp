/*
 * Copies a desktop account the handheld lacks into the staging table SynAccount. The desktop type
 * and currency become a handheld type, the bank details of non-cash accounts are read through the
 * matching account object, and a staging row is appended under a newly allocated handheld ID
 * before the pair and the report entry are recorded.
 */
#include "handheld/last_ids.h"
#include "platform/currency.h"
#include "platform/format.h"
#include "sync/account_reconciliation.h"
#include "sync/handheld_ids.h"
#include "sync/staging_text.h"

namespace quillo {

int HandheldAcctTypeOf(int acct_type, int curr_type) {
  switch (acct_type) {
    case 1:
    case 2:
    case 3:
      return acct_type;
    case 8:
      // Currencies other than 1 and 3 are sent as type 6 (the type the
      // pairing dialog shows for them), never as an account without type.
      return curr_type == 1 ? 4 : curr_type == 3 ? 5 : 6;
    default:
      return 0;
  }
}

void AccountReconciliation::SendAcctToHandheld(TLfQuery& row) {
  const int desktop_id = static_cast<int>(row.FieldByName("ID")->AsInteger());
  const int acct_type = static_cast<int>(row.FieldByName("AcctType")->AsInteger());
  const int type =
      HandheldAcctTypeOf(acct_type, static_cast<int>(row.FieldByName("CurrType")->AsInteger()));
  // Desktop types other than 1, 2, 3 and 8 have no handheld type, so they get no staging row and
  // no pair.
  if (type == 0) return;

  // The bank data stored for this very account; a cash account has none.
  std::string acct_no, phone, password, institution;
  // Only types 2, 3 and 8 carry bank details, so a cash account (type 1) sends four empty texts.
  TStdAcct* account = acct_type == 2   ? static_cast<TStdAcct*>(&current_)
                      : acct_type == 3 ? static_cast<TStdAcct*>(&credit_card_)
                      : acct_type == 8 ? static_cast<TStdAcct*>(&security_)
                                       : nullptr;
  if (account != nullptr) {
    account->Clear();
    account->Load(desktop_id);
    TAcctDetail& detail = account->Detail();
    acct_no = detail.AcctNo();
    phone = detail.Tele();
    password = detail.Password();
    // An institution ID of 0 or less names no institution, and the name stays empty.
    if (detail.InstitutionID > 0) {
      institution = work_.LookupString(
          Format("select Name from TBPerson where ID=%d", {detail.InstitutionID}), "Name");
    }
  }

  const std::int32_t pda_id = NextHandheldId(work_, LastAcctId, "SynAccount", "ID");
  if (!work_.OpenSQL("select * from SynAccount")) return;
  work_.Append();
  work_.FieldByName("ID")->SetAsInteger(pda_id);
  SetStagingText(*work_.FieldByName("Name"), row.FieldByName("Name")->AsString());
  work_.FieldByName("Type")->SetAsInteger(type);
  SetStagingText(*work_.FieldByName("AcctNo"), acct_no);
  SetStagingText(*work_.FieldByName("Phone"), phone);
  SetStagingText(*work_.FieldByName("Password"), password);
  SetStagingText(*work_.FieldByName("Institution"), institution);
  // The handheld computes its own balance; a new account starts at 0.
  work_.FieldByName("Balance")->SetAsCurrency(Currency());
  work_.Post();
  // The pairing row of this desktop account gets the new handheld ID. The handheld pass that
  // follows in the same run then finds the row paired with an existing desktop account rather than
  // missing its counterpart.
  work_.ExecSQL(Format("UPDATE SynAcct SET PdaId=%d WHERE DesktopID=%d", {pda_id, desktop_id}));
  report_.Created(SyncReport::Side::kHandheld, SyncReport::Kind::kAccounts,
                  row.FieldByName("Name")->AsString());
}

}  // namespace quillo
