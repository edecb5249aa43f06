#pragma once

namespace quillo {

// Installs the ledger's companions of an open book (see TBookCompanions):
// the business settings are created when missing and loaded at every open,
// the reminder stamp is marked stale, the balance cache is rebuilt after the
// upgrade and freed at close, and the business settings are freed with the
// book object. Programs that open books for the ledger call it once.
void InstallLedgerBookCompanions();

// The reminder module's change stamp: compared with ChangeCounter to know
// when to reread the book; -1 (stale) after every book open.
int& ReminderStamp();

}  // namespace quillo
