#pragma once

#include <optional>
#include <string>

#include "book/lf_query.h"

namespace quillo {

// The setting rows of the book's system table TBSystem, read and written with
// the desktop program's own statements. The business settings of the ledger
// and the book lifecycle both go through these.

// SysValue of row 0: the book's structure version.
std::string ReadStructureVersion(TBaseQuery& query);
// NameValue of row 0; when that does not contain "4.", the structure version.
std::string ReadVersionName(TBaseQuery& query);
// Stores `version` as the structure version of row 0, the version name kept.
bool WriteVersion(TBaseQuery& query, const std::string& version);

// SysValue of row 3 read as an integer; 0 when empty or not an integer.
int ReadDefaultBudgetID(TBaseQuery& query);
// Stores the default budget in row 3: updates the row when it exists,
// inserts it otherwise. (Deciding by the presence of the row, not of a value
// in it: a row with an empty value would otherwise make the insert collide
// with the row and the budget would be lost.)
bool WriteDefaultBudgetID(TBaseQuery& query, int budget_id);

// The base currency: NameValue of row 1 read as an integer (1 when empty or no
// integer) and the Chinese name of that currency.
struct BaseCurrencyInfo {
  int trans_obj_id = 1;
  std::string name;
};
BaseCurrencyInfo ReadBaseCurrency(TBaseQuery& query);

// `text` without the blanks (bytes of value 32 or below) at both ends.
std::string TrimBlanks(const std::string& text);

// A whole decimal number with optional sign, blanks around it allowed.
std::optional<int> ParseWholeNumber(const std::string& text);

}  // namespace quillo
