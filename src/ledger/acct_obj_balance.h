#pragma once

#include <map>
#include <optional>
#include <utility>

#include "book/db_connect.h"
#include "platform/bc_object.h"
#include "platform/currency.h"
#include "platform/date_time.h"

namespace quillo {

// The balance cache of the desktop ledger, reduced to what the ledger
// objects use: the balance of every (account, transaction object) pair as the
// sum of its statement lines, kept current by AdjustBalance calls from the
// transaction saves and deletes, and the held cost the holding recalculation
// writes into an entry.
class TAcctObjBalance : public TbcObject {
 public:
  struct Entry {
    int AcctID = 0;
    int ObjectID = 0;
    Currency Balance;
    TDateTime LastDate = 0.0;
    double HoldCost = 0.0;
  };

  // Reads every pair's balance from the book's statement lines. False (and
  // the cache empty) when the book cannot be read.
  bool Rebuild(TDBConnect* connect);
  // Adds `amount` to the pair's balance (creating the entry) and moves its
  // last date forward to `date`; returns the entry.
  Entry* AdjustBalance(int acct_id, int object_id, Currency amount, TDateTime date);
  // The entry of a pair; nullptr when the cache has none.
  const Entry* Find(int acct_id, int object_id) const;
  // Puts a pair's entry back as it was: `before`, or no entry when the pair
  // had none (used to undo the calls of a save that was rolled back).
  void Restore(int acct_id, int object_id, const std::optional<Entry>& before);
  void Reset() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  std::map<std::pair<int, int>, Entry> entries_;
};

// The process-wide balance cache: created and rebuilt when a book opens,
// freed when it closes; nullptr while no book is open (AdjustBalance calls
// then have nowhere to go and are skipped by their callers).
TAcctObjBalance*& AcctObjBalance();

}  // namespace quillo
