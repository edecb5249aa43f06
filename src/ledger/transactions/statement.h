#pragma once

#include <string>

#include "platform/currency.h"

namespace quillo {

// One statement line: what one account gains or loses of one transaction
// object. Amount is the signed change of the account (for a security line,
// of the units held); Cost and ESum carry the cost and the money value of
// security lines. An AcctID of -1 is the counter line of an income or
// expense, which belongs to no account.
struct TStatement {
  int TransID = 0;
  int AcctID = 0;
  int CategoryID = 0;
  int TransObjectID = 0;
  Currency Amount;
  Currency Cost;
  Currency ESum;
  std::string Description;
};

}  // namespace quillo
