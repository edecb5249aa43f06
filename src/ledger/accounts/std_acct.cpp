/*
 * Implements the common record that every account kind shares: the TBStdAcct row with its group
 * links in TBAcctRelation, its detail in TBAcctDetail and its online state in TBAcctState. Loading
 * reads the common rows, then the kind's rows through LoadOwnRows. Saving writes the common rows,
 * then SaveOwnRows, then AfterSave. Deleting removes the kind's rows first, then the transactions,
 * common rows and auxiliary module rows, and then rebuilds the balance cache. The constructor's
 * type, default name and currency are the values Clear restores. SaveRows records whether a save
 * creates the account, and the kinds read this through SavingNew.
 */
#include "ledger/accounts/std_acct.h"

#include <optional>

#include "book/err_process.h"
#include "ledger/acct_obj_balance.h"
#include "ledger/row_steps.h"
#include "platform/date_time.h"
#include "platform/format.h"
#include "platform/text_helpers.h"

namespace quillo {
namespace {

// Tables of a kind that the common delete clears by account type.
const char* KindTableOf(int acct_type) {
  // Types 3, 5, 6, 8 and 13 map to a table that the common delete clears by AcctType. Any other
  // type gives nullptr, and nothing is deleted at that step.
  switch (acct_type) {
    case 3:
      return "TBCreditCardAcct";
    case 5:
      return "TBDepositAcct";
    case 6:
      return "TBDebtAcct";
    case 8:
      return "TBSecurityAcct";
    case 13:
      return "TBInsure";
    default:
      return nullptr;
  }
}

}  // namespace

// Default construction gives type 0, an empty default name and currency 0.
TStdAcct::TStdAcct() : TStdAcct(0, "", 0) {}

TStdAcct::TStdAcct(int acct_type, std::string default_name, int new_curr_type)
    : acct_type_(acct_type),
      default_name_(std::move(default_name)),
      new_curr_type_(new_curr_type),
      detail_(std::make_unique<TAcctDetail>()),
      state_(std::make_unique<TAcctState>()) {
  // The member initialisers create detail_ and state_ first, because Clear empties them.
  TStdAcct::Clear();
}

TStdAcct::~TStdAcct() = default;

void TStdAcct::Clear() {
  TBaseObject::Clear();
  WriteOff = 0;
  state_->Clear();
  detail_->Clear();
  AcctType = acct_type_;
  Finished = false;
  cacct = 0;
  // Name and CurrType return to the kind's default name and new-account currency, not to empty and
  // zero.
  Name = default_name_;
  Description.clear();
  CurrType = new_curr_type_;
  HideFlag = false;
  Owner = 0;
  Groups.clear();
}

// Finished is refreshed from the stored row only for a saved account whose query returns a row.
// Otherwise the member is returned as it stands.
bool TStdAcct::IsFinished() {
  if (ID > 0 && Query().OpenSQL(Format("select Finished from TBStdAcct where ID=%d", {ID}))) {
    if (Query().RecordCount() > 0) Finished = Query().FieldByName("Finished")->AsBoolean();
    Query().Close();
  }
  return Finished;
}

// The member changes at once; the stored column changes only for a saved account.
void TStdAcct::SetFinished(bool value) {
  Finished = value;
  if (ID > 0) {
    Query().ExecSQL(
        Format("update TBStdAcct set Finished=%s where ID=%d", {value ? "-1" : "0", ID}));
  }
}

// If the query fails or finds no row, the member's current AcctType is returned unchanged.
int TStdAcct::ReadAcctType() {
  if (Query().OpenSQL(Format("select AcctType from TBStdAcct where ID=%d", {ID}))) {
    if (Query().RecordCount() > 0) {
      AcctType = static_cast<int>(Query().FieldByName("AcctType")->AsInteger());
    }
    Query().Close();
  }
  return AcctType;
}

// The common part runs first because LoadCommon sets ID from the row, and the kind's queries use
// that ID. A failed common load skips the kind's rows.
bool TStdAcct::LoadRow(int id) {
  return LoadCommon(id) && LoadOwnRows();
}

bool TStdAcct::LoadCommon(int id) {
  TLfQuery& q = Query();
  if (!q.OpenSQL(Format("select * from TBStdAcct where ID=%d", {id}))) return false;
  // No row means no account: the load fails before any field changes.
  if (q.RecordCount() == 0) {
    q.Close();
    return false;
  }
  Name = q.FieldByName("Name")->AsString();
  Description = q.FieldByName("Description")->AsString();
  CurrType = static_cast<int>(q.FieldByName("CurrType")->AsInteger());
  cacct = static_cast<int>(q.FieldByName("cacct")->AsInteger());
  // ID is taken from the row, so the later queries and the kind's rows use the stored key.
  ID = static_cast<int>(q.FieldByName("ID")->AsInteger());
  Owner = static_cast<int>(q.FieldByName("Owner")->AsInteger());
  WriteOff = static_cast<int>(q.FieldByName("WriteOff")->AsInteger());
  HideFlag = q.FieldByName("HideFlag")->AsInteger() > 0;
  q.Close();

  if (!q.OpenSQL(Format("select GroupID from TBAcctRelation where AcctId=%d", {ID}))) return false;
  // Groups are appended to what the list already holds; on a cleared object it ends with just this
  // account's groups.
  for (; !q.Eof(); q.Next()) Groups.push_back(q.FieldByName("GroupID")->AsString());
  q.Close();
  // Loaded is set once the common row and the groups are in, before detail and state. DeleteRows
  // refuses to run without it.
  Loaded = true;

  if (!q.OpenSQL(Format("select * from TBAcctDetail where AcctId=%d", {ID}))) return false;
  if (q.RecordCount() > 0) {
    TAcctDetail& d = *detail_;
    d.InstitutionID = static_cast<int>(q.FieldByName("InstitutionID")->AsInteger());
    d.SetAcctNo(q.FieldByName("AcctNo")->AsString());
    d.SetCardNo(q.FieldByName("CardNo")->AsString());
    d.SetClientNo(q.FieldByName("ClientNo")->AsString());
    d.Rate = q.FieldByName("Rate")->AsFloat();
    d.SetContact(q.FieldByName("Contact")->AsString());
    d.SetTele(q.FieldByName("Tele")->AsString());
    d.BankID = static_cast<int>(q.FieldByName("BankID")->AsInteger());
    d.SetIsOnline(q.FieldByName("IsOnline")->AsBoolean());
    d.SetPassword(q.FieldByName("Password")->AsString());
    d.SetNote(q.FieldByName("Note")->AsString());
  }
  q.Close();

  if (!q.OpenSQL(Format("select * from TBAcctState where AcctId=%d", {ID}))) return false;
  if (q.RecordCount() > 0) {
    state_->LastDownloadDate = q.FieldByName("LastDownloadDate")->AsDateTime();
    state_->OnlineBalance = q.FieldByName("OnlineBalance")->AsCurrency();
  }
  q.Close();
  return true;
}

bool TStdAcct::SaveRows() {
  // A refused or failed common part leaves nothing behind: the kind's rows
  // would otherwise land under key 0 or under a row this save never wrote.
  saving_new_ = ID == 0;
  // SaveCommon gives a new account its ID, so saving_new_ must be decided before it runs. The
  // kind's rows and AfterSave then see the final ID.
  if (!SaveCommon()) return false;
  if (!SaveOwnRows()) return false;
  // AfterSave returns nothing, so only the common and kind rows decide the result.
  AfterSave();
  return true;
}

bool TStdAcct::SaveCommon() {
  TLfQuery& q = Query();
  // An account cannot be its own cacct; a self link is saved as 0.
  if (cacct == ID) cacct = 0;
  // Name is trimmed and cut to NameLimit before the duplicate check, so the check compares the
  // name as it will be stored. Description is cut but not trimmed.
  Name = SubStrGbk(Trim(Name), 1, NameLimit);
  Description = SubStrGbk(Description, 1, DescriptionLimit);

  const std::optional<bool> duplicate = RowsExist(
      q, Format("select * from TBStdAcct where Name=\"%s\" and id<>%d", {DoubleQuotes(Name), ID}));
  // When RowsExist gives no answer, the save stops without a report. A name held by any other ID
  // is reported and refused.
  if (!duplicate) return false;
  if (*duplicate) {
    TErrProcess::ReportError("账户" + Name + "已存在！");
    return false;
  }

  const int hide = HideFlag ? 1 : 0;
  // An existing account is updated in place and its group links are cleared, to be rewritten from
  // Groups below.
  if (ID != 0) {
    if (!q.ExecSQL(Format("update TBStdAcct set Name=\"%s\",AcctType=%d,cacct=%d,CurrType=%d,"
                          "Description=\"%s\",Owner=%d,HideFlag=%d,writeoff=%d where Id=%d",
                          {DoubleQuotes(Name), AcctType, cacct, CurrType, DoubleQuotes(Description),
                           Owner, hide, WriteOff, ID}))) {
      return false;
    }
    if (!q.ExecSQL(Format("delete from TbAcctRelation where AcctID=%d ", {ID}))) return false;
  } else {
    // Finished is written only here, for a new account; later saves leave the stored column to
    // SetFinished. InsertRow is given the Max(ID) query to find the new key.
    const std::optional<int> key =
        InsertRow(Format("insert into TBStdAcct(Name,AcctType,cacct,CurrType,Description,Owner,"
                         "HideFlag,Finished,writeoff) values(\"%s\",%d,%d,%d,\"%s\",%d,%d,%s,%d)",
                         {DoubleQuotes(Name), AcctType, cacct, CurrType, DoubleQuotes(Description),
                          Owner, hide, Finished ? "-1" : "0", WriteOff}),
                  "select Max(ID) as MID from TBStdAcct", "MID");
    if (!key) return false;
    ID = *key;
  }

  // Detail and state come after the key is set because both are keyed by ID. A failure in either
  // stops the save before the group links.
  if (!SaveDetail() || !SaveState()) return false;
  for (const std::string& group : Groups) {
    // Each group is placed in the statement unquoted, as the load read it.
    if (!q.ExecSQL(
            Format("Insert into TbAcctRelation (AcctID,GroupID) values (%d,%s)", {ID, group}))) {
      return false;
    }
  }
  return true;
}

bool TStdAcct::SaveDetail() {
  const TAcctDetail& d = *detail_;
  // IsOnline is written as the literal True or false.
  const char* online = d.IsOnline() ? "True" : "false";
  return UpdateOrInsert(
      Query(), Format("select * from TBAcctDetail where AcctID=%d", {ID}),
      Format("Update TBAcctDetail set InstitutionID=%d,AcctNo=\"%s\",CardNo=\"%s\","
             "ClientNo=\"%s\",Rate=%f,Contact=\"%s\",Tele=\"%s\",BankID=%d,IsOnline=%s,"
             "[Password]=\"%s\",[Note]=\"%s\" where AcctID=%d",
             {d.InstitutionID, DoubleQuotes(d.AcctNo()), DoubleQuotes(d.CardNo()),
              DoubleQuotes(d.ClientNo()), d.Rate, DoubleQuotes(d.Contact()), DoubleQuotes(d.Tele()),
              d.BankID, online, DoubleQuotes(d.Password()), DoubleQuotes(d.Note()), ID}),
      Format("Insert into TBAcctDetail (AcctID,InstitutionID,AcctNo,CardNo,ClientNo,Rate,"
             "Contact,Tele,BankID,IsOnline,[Password],[Note]) "
             "values(%d,%d,\"%s\",\"%s\",\"%s\",%f,\"%s\",\"%s\",%d,%s,\"%s\",\"%s\")",
             {ID, d.InstitutionID, DoubleQuotes(d.AcctNo()), DoubleQuotes(d.CardNo()),
              DoubleQuotes(d.ClientNo()), d.Rate, DoubleQuotes(d.Contact()), DoubleQuotes(d.Tele()),
              d.BankID, online, DoubleQuotes(d.Password()), DoubleQuotes(d.Note())}));
}

bool TStdAcct::SaveState() {
  // The download date goes in as quoted date-time text, not between # marks like the other dates.
  const std::string date = FormatDateTimeText(state_->LastDownloadDate);
  const std::string balance = state_->OnlineBalance.ToString();
  return UpdateOrInsert(
      Query(), Format("select * from TBAcctState where AcctID=%d", {ID}),
      Format("update TBAcctState set LastDownloadDate=\"%s\",OnlineBalance=%s  where AcctID=%d",
             {date, balance, ID}),
      Format("insert into TBAcctState (AcctID,LastDownloadDate,OnlineBalance) values(%d,\"%s\",%s)",
             {ID, date, balance}));
}

bool TStdAcct::DeleteRows() {
  // Only an object whose common load succeeded and that has an ID can be deleted; any other
  // returns false at once.
  if (!Loaded || ID == 0) return false;
  // The kind's rows go first; if that fails, nothing common is touched.
  if (!DeleteOwnRows() || !DeleteCommon()) return false;
  // The account's balances went with its statement lines.
  if (AcctObjBalance() != nullptr) AcctObjBalance()->Rebuild(Query().Connection());
  return true;
}

bool TStdAcct::DeleteCommon() {
  TLfQuery& q = Query();
  // ID is copied once, so every statement below uses the same key.
  const int id = ID;
  // The account's own rows and its transactions: every one must go.
  if (!q.ExecSQL(Format("delete From TBstatement where TransId in (select id From TBTransaction "
                        "where AcctNo1=%d or AcctNo2=%d)",
                        {id, id})) ||
      !q.ExecSQL(Format("delete From TBTransaction where AcctNo1=%d or AcctNo2=%d", {id, id})) ||
      !q.ExecSQL(Format("delete from TBStdAcct where ID=%d", {id})) ||
      !q.ExecSQL(Format("delete from %s where AcctID=%d", {"TBAcctState", id})) ||
      !q.ExecSQL(Format("delete from %s where AcctID=%d", {"TBAcctDetail", id}))) {
    return false;
  }
  // The table is chosen from AcctType as loaded. For types 3, 5, 6, 8 and 13 it is the kind's
  // table, and a failure here fails the delete.
  if (const char* table = KindTableOf(AcctType);
      table != nullptr && !q.ExecSQL(Format("delete from %s where AcctID=%d", {table, id}))) {
    return false;
  }
  // The group links are the last rows that must go; their failure also fails the delete.
  if (!q.ExecSQL(Format("delete from TBAcctRelation where AcctID=%d", {id}))) return false;

  // Schedules, planned and archived transactions, trading fees and
  // reminders belong to the auxiliary modules.
  ExecBestEffort(q, Format("delete from TBSchedule where AcctId =%d", {id}));
  // Schedules tied to planned transactions are deleted before those transactions and their lines.
  // Both subqueries depend on TBPlanstatement rows that the later deletes remove.
  ExecBestEffort(q, Format("delete from TBSchedule where PlanTransId In(select id from "
                           "TBPlanTransaction where id In (select TransID from TBPlanstatement "
                           "where AcctID=%d))",
                           {id}));
  ExecBestEffort(q, Format("delete from TBPlanTransaction where id In (select TransID from "
                           "TBPlanstatement where AcctID=%d)",
                           {id}));
  ExecBestEffort(q, Format("delete From TBPlanstatement where  AcctID=%d", {id}));
  // Archived transactions are deleted before their archived lines, because the subquery finds them
  // through those lines.
  ExecBestEffort(q, Format("delete from TBOldTransaction where id In (select TransId from "
                           "TBOldstatement where AcctID=%d)",
                           {id}));
  ExecBestEffort(q, Format("delete From TBOldStatement where  AcctID=%d", {id}));
  ExecBestEffort(q, Format("delete from TBAcctTransFee where AcctID=%d", {id}));
  ExecBestEffort(q, Format("delete from TBRemindSetting where ObjectID =%d ", {id}));
  // True comes back once the required deletes have passed, whatever the auxiliary deletes did.
  return true;
}

}  // namespace quillo
