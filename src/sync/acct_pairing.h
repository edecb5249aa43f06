#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "book/lf_query.h"
#include "platform/ui_host.h"

namespace quillo {

// What one line of the account pairing list stands for.
struct TSyncAcctItem {
  std::string Name;
  std::int32_t PdaId = 0;      // 0: not on the handheld yet
  std::int32_t DesktopId = 0;  // 0: not on the desktop yet
  std::int32_t AcctType = 0;   // handheld account type 1..6

  bool operator==(const TSyncAcctItem&) const = default;
};

// One line of the list: the account and whether it takes part in the sync.
struct TSyncAcctLine {
  TSyncAcctItem Item;
  bool Checked = false;

  bool operator==(const TSyncAcctLine&) const = default;
};

using TSyncAcctList = std::vector<TSyncAcctLine>;

// The accounts the pairing dialog offers, through queries on the current
// connection: every desktop account the handheld can hold (cash, current
// account and credit card in currency 1; securities accounts of securities
// kinds 1 to 3), once each, in the book's order, then every staged handheld
// account of a known type that no line stands for yet: not the handheld side
// of a listed pair (whatever its name), not of the name (letter case aside)
// of a line. An unpaired handheld account of the name and type of an unpaired
// desktop account becomes that line's handheld side, so the two are paired
// rather than each copied to the other side. A line is ticked when its
// account has a pairing row.
TSyncAcctList FillAcctList();

// Rewrites the pairing rows of accounts (AcctType above 0) from the ticked
// lines, in list order; rows of other kinds stay.
void SavePairing(const TSyncAcctList& list);

// The list as the dialog shows it, and the ticks the dialog came back with.
std::vector<AcctChoice> AcctChoices(const TSyncAcctList& list);
void ApplyAcctChoices(const std::vector<AcctChoice>& choices, TSyncAcctList& list);

}  // namespace quillo
