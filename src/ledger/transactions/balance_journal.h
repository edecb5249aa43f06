#pragma once

#include <map>
#include <optional>
#include <utility>

#include "ledger/acct_obj_balance.h"

namespace quillo {

// Makes the balance cache part of a save's all-or-nothing: while a journal
// lives, every change made through AdjustTransBalance first remembers the
// entry it touches, and a journal that is not kept puts those entries back
// when it ends. Journals nest; a kept inner journal hands what it remembered
// to the outer one.
class TBalanceJournal {
 public:
  TBalanceJournal();
  ~TBalanceJournal();
  TBalanceJournal(const TBalanceJournal&) = delete;
  TBalanceJournal& operator=(const TBalanceJournal&) = delete;

  // The changes stay.
  void Keep() { kept_ = true; }

  static TBalanceJournal* Active();
  void Remember(const TAcctObjBalance& cache, int acct_id, int object_id);

 private:
  using Key = std::pair<int, int>;
  std::map<Key, std::optional<TAcctObjBalance::Entry>> before_;
  TBalanceJournal* outer_;
  bool kept_ = false;
};

// The balance cache call of the transaction saves and deletes: adds `amount`
// to the (account, object) entry. Nothing happens while no cache exists (no
// book open); otherwise returns the entry.
TAcctObjBalance::Entry* AdjustTransBalance(int acct_id, int object_id, Currency amount,
                                           TDateTime date);

}  // namespace quillo
