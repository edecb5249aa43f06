#pragma once

namespace quillo {

// The process-wide change counter of the ledger. Opening a book sets it to 1;
// every successful save or delete of a ledger object and every reconnection
// of the book adds 1. Auxiliary modules compare it with a stamp of their own
// to know when to reread the book.
int& ChangeCounter();

}  // namespace quillo
