/*
 * Loads, saves and deletes an insurance policy in TBInsure as TStdAcct's kind-specific steps. For
 * insurance types 10 to 14 it also handles the social-insurance data in TBInsureAcctInfo. Loading
 * and saving handle the policy row first and go on to the info row only when HasAcctInfo holds for
 * the current InsureType. After a save, the account's schedule rows take their end flag from the
 * stored Finished column. UpdateBalance adjusts the account's entry in the balance cache by the
 * difference to its target. The target is the sum of the account's statement lines when the policy
 * counts as saving, and zero otherwise.
 */
#include "ledger/accounts/insure_acct.h"

#include <cstdlib>
#include <string>

#include "ledger/acct_obj_balance.h"
#include "ledger/row_steps.h"
#include "platform/format.h"
#include "platform/text_helpers.h"

namespace quillo {

TInsureAcct::TInsureAcct() : TStdAcct(13, "我的保险", 0) {
  // The qualified call resets the policy fields and Info along with the common fields.
  TInsureAcct::Clear();
}

void TInsureAcct::Clear() {
  TStdAcct::Clear();
  InsureOwner = 0;
  Beneficiary = 0;
  Insurer = 0;
  Institution = 0;
  Amount = Currency();
  BeginDate = 0.0;
  EndDate = 0.0;
  Years = 0;
  IsForLife = false;
  InsureType = 0;
  AsSave = false;
  // Info is reset with the policy fields. A policy whose type is outside 10 to 14 never loads it,
  // so Info stays as reset here.
  Info = TInsureAcctInfo();
}

bool TInsureAcct::LoadOwnRows() {
  TLfQuery& q = Query();
  if (!q.OpenSQL(Format("select * from TBInsure where AcctID=%d", {ID}))) return false;
  // A missing policy row leaves the cleared values, including InsureType 0, so no info row is read
  // either.
  if (q.RecordCount() > 0) {
    InsureOwner = static_cast<int>(q.FieldByName("Owner")->AsInteger());
    Beneficiary = static_cast<int>(q.FieldByName("Beneficiary")->AsInteger());
    Insurer = static_cast<int>(q.FieldByName("Insurer")->AsInteger());
    Institution = static_cast<int>(q.FieldByName("Institution")->AsInteger());
    Amount = q.FieldByName("Amount")->AsCurrency();
    BeginDate = q.FieldByName("BeginDate")->AsDateTime();
    EndDate = q.FieldByName("EndDate")->AsDateTime();
    Years = static_cast<int>(q.FieldByName("Years")->AsInteger());
    IsForLife = q.FieldByName("IsForLife")->AsBoolean();
    InsureType = static_cast<int>(q.FieldByName("InsureType")->AsInteger());
    AsSave = q.FieldByName("AsSave")->AsBoolean();
  }
  q.Close();
  // HasAcctInfo reads the InsureType just loaded. A type-12 policy also loads its info row; a
  // type-3 policy returns true here without touching TBInsureAcctInfo.
  return !HasAcctInfo() || LoadInfo();
}

bool TInsureAcct::LoadInfo() {
  TLfQuery& q = Query();
  if (!q.OpenSQL(Format("select * from TBInsureAcctInfo where AcctID=%d", {ID}))) return false;
  // Without an info row, Info keeps its reset values and the load still succeeds.
  if (q.RecordCount() > 0) {
    Info.City = q.FieldByName("City")->AsString();
    Info.NetFlag = static_cast<int>(q.FieldByName("NetFlag")->AsInteger());
    Info.InsuranceCardNo = q.FieldByName("InsuranceCardNo")->AsString();
    Info.Balance = q.FieldByName("Balance")->AsCurrency();
    Info.PersonID = q.FieldByName("PersonID")->AsString();
    Info.IdentityCardNo = q.FieldByName("IdentityCardNo")->AsString();
    Info.JobDate = q.FieldByName("JobDate")->AsDateTime();
    Info.Employment = q.FieldByName("Employment")->AsString();
    Info.FirstInsuranceDate = q.FieldByName("FirstInsuranceDate")->AsDateTime();
    Info.DeclareSalary = q.FieldByName("DeclareSalary")->AsCurrency();
    Info.PaySalary = q.FieldByName("PaySalary")->AsCurrency();
    Info.OverDate = q.FieldByName("OverDate")->AsDateTime();
    Info.OverCausation = q.FieldByName("OverCausation")->AsString();
    Info.LocateFlag = static_cast<int>(q.FieldByName("LocateFlag")->AsInteger());
    Info.Accrual = q.FieldByName("Accrual")->AsCurrency();
  }
  q.Close();
  return true;
}

bool TInsureAcct::SaveOwnRows() {
  // Booleans are written as -1 for true and 0 for false.
  const std::string life = IsForLife ? "-1" : "0";
  const std::string save = AsSave ? "-1" : "0";
  const std::string begin = FormatDateText(BeginDate);
  const std::string end = FormatDateText(EndDate);
  if (!UpdateOrInsert(
          Query(), Format("select * from TBInsure where AcctID=%d", {ID}),
          Format("update TBInsure set Owner=%d,Beneficiary=%d,Insurer=%d,Institution=%d,"
                 "Amount=%s,BeginDate=#%s#,EndDate=#%s#,Years=%d,IsForLife=%s,InsureType=%d,"
                 "AsSave=%s where AcctID=%d",
                 {InsureOwner, Beneficiary, Insurer, Institution, Amount.ToString(), begin, end,
                  Years, life, InsureType, save, ID}),
          Format("insert into TBInsure (AcctID,Owner,Beneficiary,Insurer,Institution,Amount,"
                 "BeginDate,EndDate,Years,IsForLife,InsureType,AsSave) "
                 "values(%d,%d,%d,%d,%d,%s,#%s#,#%s#,%d,%s,%d,%s)",
                 {ID, InsureOwner, Beneficiary, Insurer, Institution, Amount.ToString(), begin, end,
                  Years, life, InsureType, save}))) {
    return false;
  }
  // The info row is saved only after the policy row succeeds, and only for types 10 to 14.
  return !HasAcctInfo() || SaveInfo();
}

bool TInsureAcct::SaveInfo() {
  const TInsureAcctInfo& i = Info;
  // Each text field goes through DoubleQuotes because the statement places it between double
  // quotes. Dates go in as date text between # marks.
  return UpdateOrInsert(
      Query(), Format("select * from TBInsureAcctInfo where AcctID=%d", {ID}),
      Format(
          "update TBInsureAcctInfo set City=\"%s\",NetFlag=%d,InsuranceCardNo=\"%s\","
          "Balance=%s,PersonID=\"%s\",IdentityCardNo=\"%s\",JobDate=#%s#,Employment=\"%s\","
          "FirstInsuranceDate=#%s#,DeclareSalary=%s,PaySalary=%s,OverDate=#%s#,"
          "OverCausation=\"%s\",LocateFlag=%d,Accrual=%s where AcctID=%d",
          {DoubleQuotes(i.City), i.NetFlag, DoubleQuotes(i.InsuranceCardNo), i.Balance.ToString(),
           DoubleQuotes(i.PersonID), DoubleQuotes(i.IdentityCardNo), FormatDateText(i.JobDate),
           DoubleQuotes(i.Employment), FormatDateText(i.FirstInsuranceDate),
           i.DeclareSalary.ToString(), i.PaySalary.ToString(), FormatDateText(i.OverDate),
           DoubleQuotes(i.OverCausation), i.LocateFlag, i.Accrual.ToString(), ID}),
      Format(
          "insert into TBInsureAcctInfo (AcctID,City,NetFlag,InsuranceCardNo,Balance,PersonID,"
          "IdentityCardNo,JobDate,Employment,FirstInsuranceDate,DeclareSalary,PaySalary,"
          "OverDate,OverCausation,LocateFlag,Accrual) "
          "values(%d,\"%s\",%d,\"%s\",%s,\"%s\",\"%s\",#%s#,\"%s\",#%s#,%s,%s,#%s#,\"%s\",%d,%s)",
          {ID, DoubleQuotes(i.City), i.NetFlag, DoubleQuotes(i.InsuranceCardNo),
           i.Balance.ToString(), DoubleQuotes(i.PersonID), DoubleQuotes(i.IdentityCardNo),
           FormatDateText(i.JobDate), DoubleQuotes(i.Employment),
           FormatDateText(i.FirstInsuranceDate), i.DeclareSalary.ToString(), i.PaySalary.ToString(),
           FormatDateText(i.OverDate), DoubleQuotes(i.OverCausation), i.LocateFlag,
           i.Accrual.ToString()}));
}

// The join makes each schedule row of this account copy the account's stored Finished value into
// EndFlag. It reads the column in TBStdAcct, not the Finished member.
void TInsureAcct::AfterSave() {
  // The policy's schedules end when the account is finished.
  ExecBestEffort(Query(), Format("update TBSchedule a, TBStdAcct b  set a.EndFlag=b.Finished "
                                 "where a.AcctID=b.ID and b.ID=%d",
                                 {ID}));
}

bool TInsureAcct::DeleteOwnRows() {
  // With &&, a failed policy delete skips the info delete and fails the whole step. The info
  // delete runs whatever the insurance type.
  return Query().ExecSQL(Format("delete from TBInsure where AcctID=%d", {ID})) &&
         Query().ExecSQL(Format("delete from TBInsureAcctInfo where AcctID=%d", {ID}));
}

void TInsureAcct::UpdateBalance() {
  TAcctObjBalance* cache = AcctObjBalance();
  // With no cache, or an unsaved account (ID 0), there is nothing to adjust.
  if (cache == nullptr || ID == 0) return;
  Currency balance;
  // A policy not counted as saving keeps balance at zero, so its cache entry is driven to zero.
  if (AsSave) {
    const std::string sum = Query().LookupString(
        Format("select Sum(Amount) as ASUM from TBstatement where AcctID=%d ", {ID}), "ASUM");
    // A sum that does not parse counts as zero.
    balance = Currency::Parse(sum).value_or(Currency());
  }
  // The entry is the account's money in its currency's object.
  const std::string object = Query().LookupString(
      Format("select TransObjID from TBCurrency where ID=%d", {CurrType}), "TransObjID");
  // The entry is filed under the currency's TransObjID when the lookup returns text, and under the
  // currency ID itself when it returns none. For example, CurrType 2 with TransObjID 7 uses object
  // 7.
  const int object_id = object.empty() ? CurrType : std::atoi(object.c_str());
  const TAcctObjBalance::Entry* entry = cache->Find(ID, object_id);
  const Currency current = entry != nullptr ? entry->Balance : Currency();
  // AdjustBalance gets the difference, not the target. With 300 in the cache and lines summing to
  // 500, it adds 200; an entry not yet in the cache counts as 0.
  cache->AdjustBalance(ID, object_id, balance - current, 0.0);
}

}  // namespace quillo
