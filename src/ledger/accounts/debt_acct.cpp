/*
 * Keeps a loan's terms in TBDebtAcct and its dated rate history in TBDebtRate, as the
 * kind-specific load, save, delete and after-save steps of TStdAcct. The rows hold rates as
 * integers, the yearly fraction times kRateScale. Rates holds them as fractions, keyed by date
 * text. A new loan's first save writes its full terms, one rate row at its begin date and, when it
 * has a repayment mode, one schedule row. Later saves change only the creditor, the guarantor and
 * the asset link.
 */
#include "ledger/accounts/debt_acct.h"

#include "ledger/row_steps.h"
#include "platform/format.h"
#include "platform/text_helpers.h"

namespace quillo {
namespace {

// A stored 45000 reads back as 45000 / 1000000 = 0.045, a 4.5% yearly rate.
constexpr double kRateScale = 1000000.0;

}  // namespace

TDebtAcct::TDebtAcct() : TStdAcct(6, "我的借贷款账户", 0) {
  // The qualified call resets every loan field and empties Rates, on top of the common fields.
  TDebtAcct::Clear();
}

void TDebtAcct::Clear() {
  TStdAcct::Clear();
  Creditor = 0;
  Cautionern = 0;
  PayFreq = 0;
  PayMode = 0;
  BeginDate = 0.0;
  EndDate = 0.0;
  AssetAcctID = 0;
  CorpusSum = Currency();
  Times = 0;
  AnnualRate = 0;
  PaySum = Currency();
  PaidTimes = 0;
  RemainSum = Currency();
  Rates.clear();
}

bool TDebtAcct::LoadOwnRows() {
  TLfQuery& q = Query();
  if (!q.OpenSQL(Format("select * from TBDebtAcct where AcctID=%d", {ID}))) return false;
  // Without a terms row, the fields keep their cleared values and the load goes on to the rate
  // rows.
  if (q.RecordCount() > 0) {
    Creditor = static_cast<int>(q.FieldByName("Creditor")->AsInteger());
    Cautionern = static_cast<int>(q.FieldByName("Cautionern")->AsInteger());
    PayFreq = static_cast<int>(q.FieldByName("PayFreq")->AsInteger());
    PayMode = static_cast<int>(q.FieldByName("PayMode")->AsInteger());
    BeginDate = q.FieldByName("BeginDate")->AsDateTime();
    EndDate = q.FieldByName("EndDate")->AsDateTime();
    AssetAcctID = static_cast<int>(q.FieldByName("AssetAcctID")->AsInteger());
    CorpusSum = q.FieldByName("CorpusSum")->AsCurrency();
    Times = static_cast<int>(q.FieldByName("Times")->AsInteger());
    AnnualRate = static_cast<int>(q.FieldByName("AnnualRate")->AsInteger());
    PaySum = q.FieldByName("PaySum")->AsCurrency();
    PaidTimes = static_cast<int>(q.FieldByName("PaidTimes")->AsInteger());
    RemainSum = q.FieldByName("RemainSum")->AsCurrency();
  }
  q.Close();

  if (!q.OpenSQL(Format("select * from TBDebtRate where AcctID=%d order by TDate", {ID}))) {
    return false;
  }
  // Rows arrive in date order. Two rows whose dates give the same day text share one key, and the
  // later row overwrites the earlier.
  for (; !q.Eof(); q.Next()) {
    TDebtRateData rate;
    rate.AcctID = ID;
    rate.Date = q.FieldByName("TDate")->AsDateTime();
    // Only the entries in Rates are fractions; AnnualRate itself stays in the stored scale.
    rate.Rate = static_cast<double>(q.FieldByName("Rate")->AsInteger()) / kRateScale;
    Rates[FormatDateText(rate.Date)] = rate;
  }
  q.Close();
  // A loan with no rate rows still gets one rate. For example, AnnualRate 52000 and a BeginDate of
  // some day give one entry of 0.052 under that day's text.
  if (Rates.empty()) {
    Rates[FormatDateText(BeginDate)] = {ID, BeginDate, AnnualRate / kRateScale};
  }
  return true;
}

bool TDebtAcct::SaveOwnRows() {
  TLfQuery& q = Query();
  const std::string insert = Format(
      "insert into TBDebtAcct (AcctID,Creditor,Cautionern,PayFreq,PayMode,BeginDate,EndDate,"
      "AssetAcctID,CorpusSum,Times,AnnualRate,PaySum,PaidTimes,RemainSum) "
      "values(%d,%d,%d,%d,%d,#%s#,#%s#,%d,%s,%d,%d,%s,%d,%s)",
      {ID, Creditor, Cautionern, PayFreq, PayMode, FormatDateText(BeginDate),
       FormatDateText(EndDate), AssetAcctID, CorpusSum.ToString(), Times, AnnualRate,
       PaySum.ToString(), PaidTimes, RemainSum.ToString()});
  // The terms of a loan are fixed when it is made; later saves change only
  // the persons and the linked asset account.
  const std::string update =
      Format("update TBDebtAcct set Creditor=%d,Cautionern=%d,AssetAcctID=%d where AcctID=%d",
             {Creditor, Cautionern, AssetAcctID, ID});
  // An existing row gets only the narrow update above; the full terms are written only by the
  // insert.
  if (!UpdateOrInsert(q, Format("select * from TBDebtAcct where AcctID=%d", {ID}), update,
                      insert)) {
    return false;
  }
  // SavingNew was decided before the common save gave the account its ID, so only a first save
  // writes the opening rate row.
  if (!SavingNew()) return true;
  if (!q.ExecSQL(Format("insert into TBDebtRate (AcctID,TDate,Rate) values(%d,#%s#,%d)",
                        {ID, FormatDateText(BeginDate), AnnualRate}))) {
    return false;
  }
  // Rates is rebuilt to match the single row just written, dropping any entries put in memory
  // before the first save.
  Rates.clear();
  Rates[FormatDateText(BeginDate)] = {ID, BeginDate, AnnualRate / kRateScale};
  return true;
}

void TDebtAcct::AfterSave() {
  // The schedules module's repayment plan of a new loan with a repayment
  // mode, kept as one schedule row of the account.
  if (!SavingNew() || PayMode == 0) return;
  // This runs only after the common and kind rows were saved, and its outcome does not change the
  // save's result.
  ExecBestEffort(Query(), Format("insert into TBSchedule(AcctID,Describe,Begindate,Endflag) "
                                 "values(%d,\"%s\",#%s#,0)",
                                 {ID, DoubleQuotes(PlanName()), FormatDateText(BeginDate)}));
}

bool TDebtAcct::DeleteOwnRows() {
  // The terms row must be deleted for the delete to go on. The schedule rows are then removed
  // without affecting the result.
  if (!Query().ExecSQL(Format("delete from TBDebtAcct where AcctID=%d", {ID}))) return false;
  ExecBestEffort(Query(), Format("delete from TBSchedule where AcctID=%d", {ID}));
  return true;
}

}  // namespace quillo
