#pragma once

#include <string>

#include "ledger/accounts/std_acct.h"
#include "platform/currency.h"
#include "platform/date_time.h"

namespace quillo {

// The social-insurance data of an insurance account (TBInsureAcctInfo),
// kept for the insurance types 10 to 14.
struct TInsureAcctInfo {
  std::string City;
  int NetFlag = 0;
  std::string InsuranceCardNo;
  Currency Balance;
  std::string PersonID;
  std::string IdentityCardNo;
  TDateTime JobDate = 0.0;
  std::string Employment;
  TDateTime FirstInsuranceDate = 0.0;
  Currency DeclareSalary;
  Currency PaySalary;
  TDateTime OverDate = 0.0;
  std::string OverCausation;
  int LocateFlag = 0;
  Currency Accrual;
};

// An insurance account with its policy (TBInsure). Its balance in the
// balance cache is what it saved: the sum of its lines when the policy
// counts as saving, 0 otherwise.
class TInsureAcct : public TStdAcct {
 public:
  TInsureAcct();
  void Clear() override;
  void UpdateBalance() override;

  // Whether the insurance type carries social-insurance data.
  bool HasAcctInfo() const { return InsureType >= 10 && InsureType <= 14; }

  int InsureOwner = 0;  // TBInsure.Owner: the person insured
  int Beneficiary = 0;
  int Insurer = 0;
  int Institution = 0;
  Currency Amount;
  TDateTime BeginDate = 0.0;
  TDateTime EndDate = 0.0;
  int Years = 0;
  bool IsForLife = false;
  int InsureType = 0;
  bool AsSave = false;
  TInsureAcctInfo Info;

 protected:
  bool LoadOwnRows() override;
  bool SaveOwnRows() override;
  bool DeleteOwnRows() override;
  void AfterSave() override;

 private:
  bool LoadInfo();
  bool SaveInfo();
};

}  // namespace quillo
