#pragma once

namespace quillo {

// Which pairing rows the transaction passes trust. A pairing row stands for a
// pair only when both of its sides are set and both records still exist: a
// row with a 0 side waits for its counterpart to be created (or for a failed
// adoption to be retried), and a row whose side is gone is stale. Treating
// such rows as pairs would save transfers from or to account 0 or translate
// references to records that are no more.

// Desktop accounts with a live pair (a subselect, for "in" tests).
inline constexpr const char* kPairedDesktopAccounts =
    "(select DesktopID from SynAcct where DesktopID<>0 and PDAID<>0 and PDAID in "
    "(select ID from SynAccount))";
// Handheld accounts with a live pair.
inline constexpr const char* kPairedHandheldAccounts =
    "(select PdaID from SynAcct where PDAID<>0 and DesktopID<>0 and DesktopID in "
    "(select ID from TBStdAcct))";

}  // namespace quillo
