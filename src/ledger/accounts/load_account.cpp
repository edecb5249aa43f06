/*
 * Builds the right account object for a stored account. LoadAccount reads the AcctType of the
 * account's TBStdAcct row and maps types 1 to 15 to their classes through NewAccountOfType. It
 * then lets that object load its own rows. A failed query, an ID with no row, or a type outside 1
 * to 15 gives nullptr.
 */
#include <memory>

#include "ledger/accounts/asset_acct.h"
#include "ledger/accounts/cash_acct.h"
#include "ledger/accounts/check_acct.h"
#include "ledger/accounts/credit_card_acct.h"
#include "ledger/accounts/current_acct.h"
#include "ledger/accounts/debt_acct.h"
#include "ledger/accounts/exchange_acct.h"
#include "ledger/accounts/fixed_deposit_acct.h"
#include "ledger/accounts/gold_acct.h"
#include "ledger/accounts/insure_acct.h"
#include "ledger/accounts/money_acct.h"
#include "ledger/accounts/nmarket_debt_acct.h"
#include "ledger/accounts/open_fund_acct.h"
#include "ledger/accounts/prac_acct.h"
#include "ledger/accounts/security_acct.h"
#include "ledger/accounts/std_acct.h"
#include "platform/format.h"

namespace quillo {
namespace {

// Each case matches the type its class passes to TStdAcct. Type 15 is the fixed-deposit subclass
// that shares TBDepositAcct.
std::unique_ptr<TStdAcct> NewAccountOfType(int acct_type) {
  switch (acct_type) {
    case 1:
      return std::make_unique<TCashAcct>();
    case 2:
      return std::make_unique<TCurrentAcct>();
    case 3:
      return std::make_unique<TCreditCardAcct>();
    case 4:
      return std::make_unique<TCheckAcct>();
    case 5:
      return std::make_unique<TFixedDepositAcct>();
    case 6:
      return std::make_unique<TDebtAcct>();
    case 7:
      return std::make_unique<TAssetAcct>();
    case 8:
      return std::make_unique<TSecurityAcct>();
    case 9:
      return std::make_unique<TNMarketDebtAcct>();
    case 10:
      return std::make_unique<TOpenFundAcct>();
    case 11:
      return std::make_unique<TPracAcct>();
    case 12:
      return std::make_unique<TExchangeAcct>();
    case 13:
      return std::make_unique<TInsureAcct>();
    case 14:
      return std::make_unique<TGoldAcct>();
    case 15:
      return std::make_unique<TMoneyAcct>();
    default:
      return nullptr;
  }
}

}  // namespace

std::unique_ptr<TStdAcct> TStdAcct::LoadAccount(int id) {
  // A local query is used because no account object, and so no member query, exists yet.
  TLfQuery query;
  if (!query.OpenSQL(Format("select AcctType from TBStdAcct where ID=%d", {id}))) return nullptr;
  if (query.RecordCount() == 0) return nullptr;
  const long long acct_type = query.FieldByName("AcctType")->AsInteger();
  query.Close();
  // Since every type from 1 to 15 has a class, this check keeps NewAccountOfType from returning
  // nullptr before it is dereferenced below.
  if (acct_type < 1 || acct_type > 15) return nullptr;
  std::unique_ptr<TStdAcct> account = NewAccountOfType(static_cast<int>(acct_type));
  account->Load(id);
  return account;
}

}  // namespace quillo
