#pragma once

namespace quillo {

class TBook;

// The ledger's process-wide companions of an open book: the business
// settings, the reminder stamp, the price memory, the account balance cache
// and the dictionary-table list. The book layer knows them only through this
// interface; the ledger layer installs its implementation
// (InstallLedgerBookCompanions). Without one, a book opens with none of them.
class TBookCompanions {
 public:
  virtual ~TBookCompanions() = default;
  // The connection is open: create the business settings when missing and
  // load them; mark the reminder's change stamp stale.
  virtual void Opened(TBook& book) = 0;
  // The structure is current and the prices refreshed: load the price
  // memory, rebuild the balance cache and the dictionary-table list.
  virtual void Prepared(TBook& book) = 0;
  // The book closes: free the dictionary-table list, empty the price memory,
  // free the balance cache, clear the clipboard record.
  virtual void Closed(TBook& book) = 0;
  // The book object goes: free the price memory, the business settings and
  // the reminder.
  virtual void Released(TBook& book) = 0;
};

// The installed companions; nullptr when none.
TBookCompanions*& BookCompanions();

}  // namespace quillo
