/*
 * Writes a date-time in one fixed layout. A value that does not decode is written as a
 * default-constructed calendar date.
 */
#include "ledger/transactions/statement_text.h"

#include <cstdio>

namespace quillo {

std::string StatementDateText(TDateTime value) {
  std::optional<CalendarDateTime> c = DecodeDateTime(value);
  if (!c) c = CalendarDateTime();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c->year, c->month, c->day,
                c->hour, c->minute, c->second);
  return buf;
}

}  // namespace quillo
