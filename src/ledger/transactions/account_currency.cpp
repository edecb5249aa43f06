#include "ledger/transactions/account_currency.h"

#include "book/lf_query.h"
#include "platform/format.h"

namespace quillo {

std::optional<int> AccountCurrType(int acct_id) {
  TLfQuery query;
  if (!query.OpenSQL(Format("select CAcct,CurrType from TBStdAcct Where ID=%d", {acct_id})))
    return std::nullopt;
  std::optional<int> curr_type;
  if (query.RecordCount() > 0) {
    curr_type = static_cast<int>(query.FieldByName("CurrType")->AsInteger());
  }
  query.Close();
  return curr_type;
}

}  // namespace quillo
