#pragma once

#include "book/lf_query.h"
#include "sync/pass_progress.h"
#include "sync/sync_lookups.h"
#include "sync/sync_report.h"
#include "sync/transaction_kinds.h"
#include "sync/update_times.h"

namespace quillo {

// Brings the transactions of the two ledgers into step once accounts and
// categories are paired: a clean-up of the transaction pairs, the desktop
// pass (each eligible desktop transaction is copied to, updated in or
// deleted from the staging table, or deleted from the book when its handheld
// row is gone) and the handheld pass (each eligible staged row is copied to
// or updated in the book, or dropped when its desktop transaction is gone).
// Of a pair changed on both sides, the later update time wins; a deletion
// wins over any change. The book changes only through the transaction
// objects, so its lines, balances and holdings stay consistent.
class TransactionReconciliation {
 public:
  // Outer row sets run on `query` (the run's query). What the passes change,
  // the handheld rows they cannot take over and the conflicts go to
  // `report`; each pass shows its progress through `status` (may be empty).
  TransactionReconciliation(TLfQuery& query, SyncReport& report,
                            PassProgress::StatusProc status = nullptr);

  void Run();

 private:
  void CleanUp();
  void DesktopPass();
  void HandheldPass();

  // Desktop pass, one row of the outer set (a desktop transaction).
  void CopyToHandheld(int desktop_id, int trans_type, int acct_type);
  void ReconcilePairedDesktop(int desktop_id, int trans_type, int acct_type);
  // Whether a transfer not yet paired is copied: both accounts set and on
  // the same side of the securities line.
  bool TransferIsCopied(int acct_no1, int acct_no2, int acct_type);
  // The reusable object of `trans_type` holding desktop transaction
  // `desktop_id`; nullptr when it cannot be loaded.
  TStdTransaction* LoadDesktop(int desktop_id, int trans_type);
  // Fills the current staging row (all but its ID) from `object`, of
  // desktop type `trans_type`, whose first account has type `acct_type`.
  void FillStagingRow(TStdTransaction& object, int trans_type, int acct_type, bool new_row);

  // Handheld pass, one row of the outer set (a staged handheld row).
  void CopyToDesktop(int kind);
  void ReconcilePairedHandheld(int kind);
  // Fills the object of `kind` from the current outer row; the object is
  // cleared (a new transaction) or holds the paired desktop transaction
  // (`update`). False when the row cannot be saved: a security the desktop
  // does not know, a transfer from or to no account.
  bool FillDesktopObject(int kind, bool update);
  // The date, description and update time of the current outer row; an
  // update keeps a desktop description the handheld holds only cut.
  void SetCommonFields(TStdTransaction& object, bool update);
  // The desktop security of the row's code; on an update, the one the
  // transaction holds when its code is the row's.
  int SecurityOfRow(int held_security);

  // Records the current outer row as not taken over, saying why; the
  // reason a row of `kind` could not be saved.
  void Skip(const std::string& why);
  std::string SkipReason(int kind);

  TLfQuery& query_;
  SyncReport& report_;
  PassProgress::StatusProc status_;
  // The staging row being located, edited or appended.
  TLfQuery staging_;
  SyncLookups lookups_;
  TransactionObjects objects_;
  // The other side's update times, read once per pass: the staged rows' in
  // the desktop pass, the desktop transactions' in the handheld pass.
  UpdateTimes partner_times_;
};

}  // namespace quillo
