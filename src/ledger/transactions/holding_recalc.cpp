/*
 * Recomputes the average cost of one security holding from a given transaction onward.
 * HoldingRecalc sums the cost and quantity of earlier lines, then walks the later lines in date
 * and transaction order. It gives each sale its share of the held cost and rewrites the sale's
 * companion cash and profit lines. It finally puts the resulting held cost into the balance cache
 * entry. StoredHoldingPosition and RecalcAfterShareChange find where a transaction's shares sat
 * before and after an edit and rerun the walk on each affected holding.
 */
#include "ledger/transactions/holding_recalc.h"

#include <algorithm>
#include <string>

#include "book/lf_query.h"
#include "ledger/transactions/balance_journal.h"
#include "ledger/transactions/statement_text.h"
#include "platform/format.h"

namespace quillo {
namespace {

constexpr int kGainCategory = 22;
constexpr int kLossCategory = 23;

// Integer division rounding half to even.
std::int64_t DivideHalfEven(__int128 numerator, __int128 denominator) {
  // Moving the sign to the numerator keeps the denominator positive for the remainder test.
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  __int128 quotient = numerator / denominator;
  __int128 remainder = numerator % denominator;
  if (remainder < 0) {  // floor division
    quotient -= 1;
    remainder += denominator;
  }
  // Ties go to the even quotient. For 7/2, quotient 3 with remainder 1 ties and rises to 4. For
  // 5/2 it stays 2, and -7/2 becomes -4.
  const __int128 twice = remainder * 2;
  if (twice > denominator || (twice == denominator && (quotient % 2) != 0)) quotient += 1;
  return static_cast<std::int64_t>(quotient);
}

// An open cursor on TBStatement rows with its columns looked up once.
struct LineCursor {
  explicit LineCursor(TLfQuery& query)
      : query(query),
        id(query.FieldByName("ID")),
        trans_id(query.FieldByName("TransID")),
        category(query.FieldByName("CategoryID")),
        amount(query.FieldByName("Amount")),
        cost(query.FieldByName("Cost")),
        esum(query.FieldByName("ESum")) {}

  // Writes a changed value through the cursor at once; an unchanged one is
  // left alone, so a recalculation that changes nothing writes nothing.
  void Store(TField* money, Currency value, std::optional<int> category_id = std::nullopt) {
    // A null stored value always counts as changed.
    const bool same_money = !money->IsNull() && money->AsCurrency() == value;
    const bool same_category = !category_id || category->AsInteger() == *category_id;
    if (same_money && same_category) return;
    query.Edit();
    money->SetAsCurrency(value);
    if (category_id) category->SetAsInteger(*category_id);
    query.Post();
  }

  TLfQuery& query;
  TField* id;
  TField* trans_id;
  TField* category;
  TField* amount;
  TField* cost;
  TField* esum;
};

}  // namespace

// Both quantities share one scale, so it cancels. Selling -4 of 10 held units that cost 100 gives
// -40, and a zero holding gives zero.
Currency ShareOfHeldCost(Currency units, Currency held_quantity, Currency held_cost) {
  if (held_quantity.Raw() == 0) return Currency();
  return Currency::FromRaw(
      DivideHalfEven(static_cast<__int128>(units.Raw()) * held_cost.Raw(), held_quantity.Raw()));
}

void TBalanceList::HoldingRecalc(int acct_id, int trans_id, TDateTime date, int security_id) {
  const std::string day = StatementDateText(date);
  TLfQuery start;
  // Earlier lines are those on an earlier day, or on the same day with a smaller TransID. This
  // matches the order of the walk.
  MustOpenSQL(start,
              Format("select Sum(Cost) as TCost,Sum(Amount) as TQuant from TBStatement where "
                     "AcctID=%d and TransObjectID=%d and(Transdate<#%s# or(Transdate=#%s# "
                     "and TransID<%d))",
                     {acct_id, security_id, day, day, trans_id}));
  Currency held_cost = start.FieldByName("TCost")->AsCurrency();
  Currency held_quantity = start.FieldByName("TQuant")->AsCurrency();
  start.Close();

  TLfQuery lines;
  // The remaining lines, from trans_id on, in the same day and TransID order the cutoff uses.
  MustOpenSQL(lines, Format("select * from TBStatement where AcctID=%d and TransObjectID=%d and("
                            "Transdate>#%s# or(Transdate=#%s# and TransID>=%d)) order By "
                            "Transdate,TransID",
                            {acct_id, security_id, day, day, trans_id}));
  // Every line of the transactions concerned, each security line before its
  // companions; this cursor only moves forward.
  TLfQuery companions;
  MustOpenSQL(companions,
              Format("select * from TBStatement where TransID in (select TransID from TBStatement "
                     "where AcctID=%d and TransObjectID=%d and(Transdate>#%s# or(Transdate=#%s# "
                     "and TransID>=%d))) order By Transdate,TransID,ID",
                     {acct_id, security_id, day, day, trans_id}));

  LineCursor line(lines);
  LineCursor other(companions);
  for (; !lines.Eof(); lines.Next()) {
    const Currency units = line.amount->AsCurrency();
    const Currency value = line.esum->AsCurrency();
    // Only sales, with negative units, get their cost rewritten. Purchases keep their stored cost.
    if (units < Currency()) line.Store(line.cost, ShareOfHeldCost(units, held_quantity, held_cost));
    const Currency cost = line.cost->AsCurrency();
    // The sale's negative cost lowers the holding: 10 units at 100, less a sale of -4 at -40,
    // leave 6 at 60.
    held_cost += cost;
    held_quantity += units;
    // An ESum of 50 with cost -40 gives 10, which is above zero and so takes category 22.
    const Currency result = value + cost;
    const int category = result > Currency()   ? kGainCategory
                         : result < Currency() ? kLossCategory
                                               : 0;
    if (!(units < Currency())) continue;

    const std::int64_t line_id = line.id->AsInteger();
    const std::int64_t trans = line.trans_id->AsInteger();
    while (!companions.Eof() && other.id->AsInteger() != line_id) companions.Next();
    // When the sale's line is not found the companion cursor is at its end, and every later sale
    // is skipped as well.
    if (companions.Eof()) continue;
    companions.Next();
    // The cash line, the cash profit line and the counter profit line.
    for (int step = 0; step < 3; ++step) {
      if (companions.Eof() || other.trans_id->AsInteger() != trans) break;
      if (step == 0) {
        other.Store(other.amount, -cost);
      } else {
        other.Store(other.amount, step == 1 ? result : -result, category);
      }
      companions.Next();
    }
  }
  lines.Close();
  companions.Close();

  // A zero adjustment only fetches the entry and registers it with any active journal, so the held
  // cost written here can be undone too.
  if (TAcctObjBalance::Entry* entry =
          AdjustTransBalance(acct_id, security_id, Currency(), DateOf(Now()))) {
    entry->HoldCost = held_cost.ToDouble();
  }
}

std::optional<HoldingPosition> StoredHoldingPosition(TLfQuery& query,
                                                     const std::string& trans_table, int id) {
  // An id of zero or less has no stored position, as for a transaction not yet saved.
  if (id <= 0) return std::nullopt;
  MustOpenSQL(query, Format("select * from %s where ID=%d", {trans_table, id}));
  std::optional<HoldingPosition> position;
  if (query.RecordCount() > 0) {
    position = HoldingPosition{static_cast<int>(query.FieldByName("AcctNo1")->AsInteger()),
                               static_cast<int>(query.FieldByName("AssetID1")->AsInteger()),
                               query.FieldByName("TDate")->AsDateTime()};
  }
  query.Close();
  return position;
}

void RecalcAfterShareChange(int trans_id, const std::optional<HoldingPosition>& before,
                            const HoldingPosition& after) {
  const bool same_holding =
      before && before->AcctID == after.AcctID && before->SecurityID == after.SecurityID;
  // For the same holding the walk starts at the earlier date. A move from day 10 to day 2
  // recalculates from day 2.
  const TDateTime from = same_holding ? std::min(before->Date, after.Date) : after.Date;
  TBalanceList::HoldingRecalc(after.AcctID, trans_id, from, after.SecurityID);
  // When the shares moved to another holding, the old one is recalculated from the old date as
  // well.
  if (before && !same_holding) {
    TBalanceList::HoldingRecalc(before->AcctID, trans_id, before->Date, before->SecurityID);
  }
}

}  // namespace quillo
