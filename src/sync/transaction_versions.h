#pragma once

#include "book/lf_query.h"
#include "ledger/transactions/std_transaction.h"
#include "sync/sync_report.h"

namespace quillo {

// A transaction as each side shows it, for the conflicts of the report.

// A desktop transaction: its date, description and amount as the ledger
// shows it (positive where the kind gives the direction; a balance
// adjustment's and a reconciliation's amount carry their sign; the cost of
// shares moved in or out).
SyncReport::TxVersion DesktopVersion(const TStdTransaction& object);

// The current row of a staged handheld transaction: its date, description
// and amount as the handheld keeps it (Sum1, or Sum2 for the rows whose
// money is there: the securities side).
SyncReport::TxVersion HandheldVersion(TLfQuery& row);

}  // namespace quillo
