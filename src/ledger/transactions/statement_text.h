#pragma once

#include <string>

#include "platform/currency.h"
#include "platform/date_time.h"

namespace quillo {

// How the transaction statements write values, the same whatever the
// machine's locale: a date-time as "YYYY-MM-DD HH:MM:SS" (milliseconds
// dropped), a currency value as its shortest decimal text.
std::string StatementDateText(TDateTime value);
inline std::string StatementCurrencyText(Currency value) {
  return value.ToString();
}

}  // namespace quillo
