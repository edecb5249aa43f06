#pragma once

#include <optional>

namespace quillo {

// The currency (CurrType) of account `acct_id`, read through the account
// objects; nothing when the account does not exist.
std::optional<int> AccountCurrType(int acct_id);

}  // namespace quillo
