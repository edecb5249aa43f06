/*
 * A function-local static pointer holds the innermost live journal. Each constructor saves the
 * previous one in outer_ and takes its place, and each destructor puts it back, so journals must
 * end in the reverse order of their creation.
 */
#include "ledger/transactions/balance_journal.h"

namespace quillo {
namespace {

TBalanceJournal*& ActiveJournal() {
  static TBalanceJournal* active = nullptr;
  return active;
}

}  // namespace

TBalanceJournal::TBalanceJournal() : outer_(ActiveJournal()) {
  ActiveJournal() = this;
}

TBalanceJournal::~TBalanceJournal() {
  // The journal stops being active before any restore.
  ActiveJournal() = outer_;
  TAcctObjBalance* cache = AcctObjBalance();
  if (kept_) {
    // The outer journal's existing keys win, so it keeps the older snapshot of an entry both
    // remembered.
    if (outer_ != nullptr) outer_->before_.insert(before_.begin(), before_.end());
    return;
  }
  if (cache == nullptr) return;
  // Each remembered entry goes back to its state before the journal's first change. An empty
  // optional stands for an entry that did not exist then.
  for (const auto& [key, entry] : before_) cache->Restore(key.first, key.second, entry);
}

TBalanceJournal* TBalanceJournal::Active() {
  return ActiveJournal();
}

void TBalanceJournal::Remember(const TAcctObjBalance& cache, int acct_id, int object_id) {
  const Key key{acct_id, object_id};
  // Only the first snapshot per account and object is kept.
  if (before_.count(key) != 0) return;
  const TAcctObjBalance::Entry* entry = cache.Find(acct_id, object_id);
  before_[key] = entry ? std::optional<TAcctObjBalance::Entry>(*entry) : std::nullopt;
}

TAcctObjBalance::Entry* AdjustTransBalance(int acct_id, int object_id, Currency amount,
                                           TDateTime date) {
  TAcctObjBalance* cache = AcctObjBalance();
  if (cache == nullptr) return nullptr;
  // Without an active journal the change is made directly.
  if (TBalanceJournal* journal = TBalanceJournal::Active()) {
    journal->Remember(*cache, acct_id, object_id);
  }
  return cache->AdjustBalance(acct_id, object_id, amount, date);
}

}  // namespace quillo
