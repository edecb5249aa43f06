/*
 * Loads the account through TStdAcct::LoadAccount. A null result, or one whose ID differs from the
 * id asked for, counts as no account.
 */
#include "ledger/transactions/account_currency.h"

#include <memory>

#include "ledger/accounts/std_acct.h"

namespace quillo {

std::optional<int> AccountCurrType(int acct_id) {
  const std::unique_ptr<TStdAcct> account = TStdAcct::LoadAccount(acct_id);
  if (!account || account->ID != acct_id) return std::nullopt;
  return account->CurrType;
}

}  // namespace quillo
