#pragma once

#include <string>

#include "book/lf_query.h"
#include "ledger/accounts/cash_acct.h"
#include "ledger/accounts/credit_card_acct.h"
#include "ledger/accounts/current_acct.h"
#include "ledger/accounts/security_acct.h"
#include "ledger/master/person_org.h"
#include "sync/sync_report.h"

namespace quillo {

// Makes every account chosen in the pairing dialog exist on both sides: a
// desktop account not yet on the handheld becomes a staged handheld account,
// a handheld account not yet on the desktop becomes a desktop account, and
// when one side of a pair has disappeared the user decides whether to
// restore it or to drop the pair. Fields of accounts present on both sides
// are not compared. Outer row sets run on `query` (the run's query); every
// account made on either side goes to `report`.
class AccountReconciliation {
 public:
  AccountReconciliation(TLfQuery& query, SyncReport& report);

  // The desktop pass, then the handheld pass.
  void Run();

 private:
  struct PassSide;
  void DesktopPass();
  void HandheldPass();
  void Pass(const PassSide& side);
  // The current row of `row` is a desktop account (TBStdAcct columns).
  void SendAcctToHandheld(TLfQuery& row);
  // The current row of `row` is a staged handheld account.
  void AdoptHandheldAcct(TLfQuery& row);
  // The institution a handheld account names, found or created; 0 for none.
  int InstitutionIdOf(const std::string& handheld_name);

  TLfQuery& query_;
  SyncReport& report_;
  TLfQuery work_;
  TCashAcct cash_;
  TCurrentAcct current_;
  TCreditCardAcct credit_card_;
  TSecurityAcct security_;
  TInstitution institution_;
};

// Handheld account type of a desktop account (1 to 6), 0 when the handheld
// has no such account: cash, current account and credit card keep their
// number; a securities account is 4 in currency 1, 5 in currency 3 and 6 in
// any other currency.
int HandheldAcctTypeOf(int acct_type, int curr_type);

}  // namespace quillo
