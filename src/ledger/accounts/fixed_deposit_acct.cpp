/*
 * Holds fixed-deposit terms in TBDepositAcct for this class and for the wealth-product kind built
 * on it, through TStdAcct's load, save and delete steps. Clear makes a new deposit start today
 * with type 1 and a 12-month term. It then takes a default yearly rate for the currency, type and
 * term from the HBRate table. After each save, the deposit's plan and due-date schedule rows are
 * deleted. For types 1, 4 and 5 they are written again with the current name, dates and finished
 * state.
 */
#include "ledger/accounts/fixed_deposit_acct.h"

#include "ledger/row_steps.h"
#include "platform/format.h"
#include "platform/text_helpers.h"

namespace quillo {

// The public constructor fixes account type 5; the protected one lets a subclass choose its own
// type and default name.
TFixedDepositAcct::TFixedDepositAcct() : TFixedDepositAcct(5, "我的定期存款") {}

TFixedDepositAcct::TFixedDepositAcct(int acct_type, std::string default_name)
    : TStdAcct(acct_type, std::move(default_name), 0) {
  // The qualified call also resets the deposit terms and runs the rate lookup.
  TFixedDepositAcct::Clear();
}

void TFixedDepositAcct::Clear() {
  TStdAcct::Clear();
  Type = 1;
  Term = 12;
  InitSum = Currency();
  TaxDeduct = false;
  EndAmount = Currency();
  BeginDate = DateOf(Now());
  EndDate = 0.0;
  Yrate = 0.0;
  InformDate = 0;
  RemindFlag = 0;
  // This must come last: the lookup reads CurrType as the base Clear just reset it, and the Type
  // and Term set above.
  TakeDefaultRate();
}

void TFixedDepositAcct::TakeDefaultRate() {
  // The rate table lives in the public database; a book without the link
  // keeps the rate it has.
  TLfQuery& q = Query();
  // The descending order puts the longest listed term not above Term first. For Term 12 with rows
  // for 3, 6, 12 and 24 months, the 12-month rate is taken; for Term 9 it is the 6-month rate.
  if (!q.OpenSQL(Format("select ARate from HBRate where CurrType=%d and DepoType=%d and "
                        "DepoTime<=%d order by DepoTime Desc",
                        {CurrType, Type, Term}))) {
    // A failed query leaves Yrate as it was, with no report.
    return;
  }
  if (q.RecordCount() > 0) Yrate = q.FieldByName("ARate")->AsFloat();
  q.Close();
}

bool TFixedDepositAcct::LoadOwnRows() {
  TLfQuery& q = Query();
  if (!q.OpenSQL(Format("select * from TBDepositAcct where AcctID=%d", {ID}))) return false;
  // Without a row, the fields keep Clear's values, including today's BeginDate and the looked-up
  // rate.
  if (q.RecordCount() > 0) {
    Type = static_cast<int>(q.FieldByName("type")->AsInteger());
    Term = static_cast<int>(q.FieldByName("Term")->AsInteger());
    InitSum = q.FieldByName("InitSum")->AsCurrency();
    TaxDeduct = q.FieldByName("TaxDeduct")->AsBoolean();
    EndAmount = q.FieldByName("EndAmount")->AsCurrency();
    BeginDate = q.FieldByName("BeginDate")->AsDateTime();
    EndDate = q.FieldByName("EndDate")->AsDateTime();
    Yrate = q.FieldByName("Yrate")->AsFloat();
    InformDate = static_cast<int>(q.FieldByName("InformDate")->AsInteger());
    RemindFlag = static_cast<int>(q.FieldByName("RemindFlag")->AsInteger());
  }
  q.Close();
  return true;
}

bool TFixedDepositAcct::SaveOwnRows() {
  // Booleans go into the statements as -1 for true and 0 for false.
  const std::string tax = TaxDeduct ? "-1" : "0";
  const std::string begin = FormatDateText(BeginDate);
  const std::string end = FormatDateText(EndDate);
  return UpdateOrInsert(
      Query(), Format("select * from TBDepositAcct where AcctID=%d", {ID}),
      Format("update TBDepositAcct set [type]=%d,Term=%d,InitSum=%s,TaxDeduct=%s,EndAmount=%s,"
             "BeginDate=#%s#,EndDate=#%s#,Yrate=%g,InformDate=%d,RemindFlag=%d where AcctID=%d",
             {Type, Term, InitSum.ToString(), tax, EndAmount.ToString(), begin, end, Yrate,
              InformDate, RemindFlag, ID}),
      Format("insert into TBDepositAcct (AcctID,[type],Term,InitSum,TaxDeduct,EndAmount,"
             "BeginDate,EndDate,Yrate,InformDate,RemindFlag) "
             "values(%d,%d,%d,%s,%s,%s,#%s#,#%s#,%g,%d,%d)",
             {ID, Type, Term, InitSum.ToString(), tax, EndAmount.ToString(), begin, end, Yrate,
              InformDate, RemindFlag}));
}

bool TFixedDepositAcct::DeleteOwnRows() {
  return Query().ExecSQL(Format("delete from TBDepositAcct where AcctID=%d", {ID}));
}

void TFixedDepositAcct::AfterSave() {
  // The schedules module keeps the deposit's plan and due-date reminder as
  // two schedule rows of the account, known by the form of their names;
  // they are rewritten on every save so that a new name or date reaches
  // them. The account's other schedules stay.
  TLfQuery& q = Query();
  // The delete picks rows only by the prefix and suffixes that PlanName and ReminderName produce,
  // so the account's other schedules survive it.
  ExecBestEffort(
      q, Format("delete from TBSchedule where AcctID=%d and Left(Describe,3)=\"定期[\" "
                "and (Right(Describe,6)=\"]存取款计划\" or Right(Describe,5)=\"]到期提醒\")",
                {ID}));
  // For other types, the code returns after the delete, so a deposit changed to such a type loses
  // both rows.
  if (Type != 1 && Type != 4 && Type != 5) return;
  const std::string insert =
      "insert into TBSchedule(AcctID,Describe,Begindate,Endflag) values(%d,\"%s\",#%s#,%s)";
  // Both rows are marked ended while the account is finished.
  const std::string ended = Finished ? "-1" : "0";
  ExecBestEffort(q,
                 Format(insert, {ID, DoubleQuotes(PlanName()), FormatDateText(BeginDate), ended}));
  // The reminder row is dated at EndDate, while the plan row takes BeginDate.
  ExecBestEffort(
      q, Format(insert, {ID, DoubleQuotes(ReminderName()), FormatDateText(EndDate), ended}));
}

}  // namespace quillo
