#include "platform/format.h"
#include "platform/text_helpers.h"
#include "sync/account_reconciliation.h"
#include "sync/query_fields.h"

namespace quillo {
namespace {

// A person's name as TBPerson stores it.
constexpr int kPersonNameLimit = 40;
constexpr int kInstitutionType = 2;

// The market kind of a desktop securities account for handheld types 4 to 6.
int SecuAcctTypeOf(int handheld_type) {
  return handheld_type == 4 ? 1 : handheld_type == 5 ? 3 : 2;
}

}  // namespace

void AccountReconciliation::AdoptHandheldAcct(TLfQuery& row) {
  const int pda_id = static_cast<int>(row.FieldByName("ID")->AsInteger());
  const int type = static_cast<int>(row.FieldByName("Type")->AsInteger());
  TStdAcct* account = nullptr;
  switch (type) {
    case 1:
      account = &cash_;
      break;
    case 2:
      account = &current_;
      break;
    case 3:
      account = &credit_card_;
      break;
    case 4:
    case 5:
    case 6:
      account = &security_;
      break;
    default:
      return;
  }
  account->Clear();
  if (account == &security_) security_.SetSecuAcctType(SecuAcctTypeOf(type));
  account->Name = row.FieldByName("Name")->AsString();
  account->HideFlag = false;
  if (type <= 3) account->CurrType = 1;
  if (account != &cash_) {
    TAcctDetail& detail = account->Detail();
    detail.SetAcctNo(row.FieldByName("AcctNo")->AsString());
    detail.SetTele(row.FieldByName("Phone")->AsString());
    detail.SetPassword(row.FieldByName("Password")->AsString());
    detail.InstitutionID = InstitutionIdOf(row.FieldByName("Institution")->AsString());
  }
  // A pair is recorded only for an account that was really stored.
  if (account->Save() && account->ID != 0) {
    work_.ExecSQL(Format("UPDATE SynAcct SET DesktopId=%d WHERE PdaID=%d", {account->ID, pda_id}));
    report_.Created(SyncReport::Side::kDesktop, SyncReport::Kind::kAccounts, account->Name);
  }
}

int AccountReconciliation::InstitutionIdOf(const std::string& handheld_name) {
  // Looked up under the name as it will be stored, so that a name longer
  // than a person's name finds the institution made for it last time.
  const std::string name = SubStrGbk(Trim(handheld_name), 1, kPersonNameLimit);
  if (name.empty()) return 0;
  const std::string quoted = DoubleQuotes(name);
  if (work_.HasRows(Format("select ID from TBPerson where Name=\"%s\"", {quoted}))) {
    // Borne by a person of another type only: no institution.
    return LookupInt(
        work_,
        Format("select ID from TBPerson where Name=\"%s\" and Type=%d", {quoted, kInstitutionType}),
        "ID");
  }
  institution_.Clear();
  institution_.Name = name;
  return institution_.Save() ? institution_.ID : 0;
}

}  // namespace quillo
