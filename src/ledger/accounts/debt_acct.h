#pragma once

#include <map>
#include <string>

#include "ledger/accounts/std_acct.h"
#include "platform/currency.h"
#include "platform/date_time.h"

namespace quillo {

// One rate of a loan from a date on.
struct TDebtRateData {
  int AcctID = 0;
  TDateTime Date = 0.0;
  double Rate = 0.0;  // yearly, as a fraction
};

// A loan account with its terms (TBDebtAcct) and its rate history
// (TBDebtRate). Rates are stored as the yearly fraction times one million.
class TDebtAcct : public TStdAcct {
 public:
  TDebtAcct();
  void Clear() override;

  int Creditor = 0;    // TBPerson.ID
  int Cautionern = 0;  // TBPerson.ID of the guarantor
  int PayFreq = 0;
  int PayMode = 0;
  TDateTime BeginDate = 0.0;
  TDateTime EndDate = 0.0;
  int AssetAcctID = 0;
  Currency CorpusSum;
  int Times = 0;
  int AnnualRate = 0;
  Currency PaySum;
  int PaidTimes = 0;
  Currency RemainSum;

  // The rate history keyed by the date written "yyyy-MM-dd"; after a load,
  // a loan without rate rows has one entry of its BeginDate and AnnualRate.
  std::map<std::string, TDebtRateData> Rates;

  std::string PlanName() const { return "借款[" + Name + "]还款计划"; }

 protected:
  bool LoadOwnRows() override;
  bool SaveOwnRows() override;
  bool DeleteOwnRows() override;
  void AfterSave() override;
};

}  // namespace quillo
