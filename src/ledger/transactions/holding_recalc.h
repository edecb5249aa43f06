#pragma once

#include <optional>

#include "platform/bc_object.h"
#include "platform/currency.h"
#include "platform/date_time.h"

namespace quillo {

class TLfQuery;

// The security holdings of the securities accounts.
class TBalanceList : public TbcObject {
 public:
  // Recomputes, in date and transaction order, the cost of every move out
  // (negative units) of `security` in `acct_id` from transaction `trans_id`
  // on `date` onwards, by moving average, with the returned cost on the cash
  // line and the gain (category 22) or loss (23) on the two profit lines of
  // each sell; the balance cache entry of the pair then holds the final
  // cost. Money is exact: each cost is rounded half to even at four
  // decimals. Engine errors raise.
  static void HoldingRecalc(int acct_id, int trans_id, TDateTime date, int security_id);
};

// The cost that `units` (negative) take from a holding of `held_quantity`
// units costing `held_cost`: units / held quantity x held cost, half to even
// at four decimals; 0 when nothing is held.
Currency ShareOfHeldCost(Currency units, Currency held_quantity, Currency held_cost);

// Where a saved share transaction sits in the holdings: its securities
// account, its security and its date.
struct HoldingPosition {
  int AcctID = 0;
  int SecurityID = 0;
  TDateTime Date = 0.0;
};

// The position of transaction `id` as the book holds it now (AcctNo1,
// AssetID1, TDate of its row in `trans_table`); nothing for a new one.
std::optional<HoldingPosition> StoredHoldingPosition(TLfQuery& query,
                                                     const std::string& trans_table, int id);

// After a share transaction was saved: recalculates from the earlier of its
// old and new dates, and also the holding it left when its account or
// security changed.
void RecalcAfterShareChange(int trans_id, const std::optional<HoldingPosition>& before,
                            const HoldingPosition& after);

}  // namespace quillo
