#pragma once

#include <string>

#include "ledger/accounts/std_acct.h"
#include "platform/currency.h"
#include "platform/date_time.h"

namespace quillo {

// A fixed deposit account with its terms (TBDepositAcct). A new one starts
// today with the bank's yearly rate for its currency, deposit type and term.
class TFixedDepositAcct : public TStdAcct {
 public:
  TFixedDepositAcct();
  void Clear() override;

  // Yrate := the first ARate of the linked bank rate table for CurrType,
  // Type and the longest term up to Term; unchanged when there is none.
  void TakeDefaultRate();

  int Type = 1;   // deposit type, as the bank rate table counts it
  int Term = 12;  // months
  Currency InitSum;
  bool TaxDeduct = false;
  Currency EndAmount;
  TDateTime BeginDate = 0.0;
  TDateTime EndDate = 0.0;
  double Yrate = 0.0;
  int InformDate = 0;
  int RemindFlag = 0;

  // The names of the schedule rows a deposit of type 1, 4 or 5 keeps.
  std::string PlanName() const { return "定期[" + Name + "]存取款计划"; }
  std::string ReminderName() const { return "定期[" + Name + "]到期提醒"; }

 protected:
  TFixedDepositAcct(int acct_type, std::string default_name);

  bool LoadOwnRows() override;
  bool SaveOwnRows() override;
  bool DeleteOwnRows() override;
  void AfterSave() override;
};

}  // namespace quillo
