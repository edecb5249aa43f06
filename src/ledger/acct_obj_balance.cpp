/*
 * Holds a running balance and last date for each account and transaction object pair. Rebuild
 * fills them in one pass from the grouped statement lines, AdjustBalance then moves them, Find
 * reads them and Restore rolls them back. The map key is the (account, object) pair, so each pair
 * has at most one entry.
 */
#include "ledger/acct_obj_balance.h"

#include <exception>

#include "book/lf_query.h"

namespace quillo {

TAcctObjBalance*& AcctObjBalance() {
  static TAcctObjBalance* cache = nullptr;
  return cache;
}

bool TAcctObjBalance::Rebuild(TDBConnect* connect) {
  // Cleared first, so a failed open or a thrown error leaves an empty cache rather than a stale
  // one.
  entries_.clear();
  try {
    TBaseQuery query;
    query.SetConnection(connect);
    if (!query.OpenSQL(
            "select AcctID, TransObjectID, Sum(Amount) as Balance, Max(TransDate) as LastDate "
            "from TBStatement group by AcctID, TransObjectID")) {
      return false;
    }
    while (!query.Eof()) {
      Entry entry;
      entry.AcctID = static_cast<int>(query.FieldByName("AcctID")->AsInteger());
      entry.ObjectID = static_cast<int>(query.FieldByName("TransObjectID")->AsInteger());
      entry.Balance = query.FieldByName("Balance")->AsCurrency();
      entry.LastDate = query.FieldByName("LastDate")->AsFloat();
      entries_[{entry.AcctID, entry.ObjectID}] = entry;
      query.Next();
    }
    query.Close();
    return true;
  } catch (const std::exception&) {
    entries_.clear();
    return false;
  }
}

TAcctObjBalance::Entry* TAcctObjBalance::AdjustBalance(int acct_id, int object_id, Currency amount,
                                                       TDateTime date) {
  // operator[] inserts a default entry for a new pair; e.g. a balance of 100 adjusted by -30 with
  // an earlier date gives 70 and keeps the later LastDate.
  Entry& entry = entries_[{acct_id, object_id}];
  entry.AcctID = acct_id;
  entry.ObjectID = object_id;
  entry.Balance += amount;
  if (date > entry.LastDate) entry.LastDate = date;
  return &entry;
}

const TAcctObjBalance::Entry* TAcctObjBalance::Find(int acct_id, int object_id) const {
  const auto found = entries_.find({acct_id, object_id});
  return found == entries_.end() ? nullptr : &found->second;
}

void TAcctObjBalance::Restore(int acct_id, int object_id, const std::optional<Entry>& before) {
  if (before) {
    entries_[{acct_id, object_id}] = *before;
  } else {
    entries_.erase({acct_id, object_id});
  }
}

}  // namespace quillo
