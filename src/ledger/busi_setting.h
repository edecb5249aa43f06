#pragma once

#include <string>

#include "ledger/base_object.h"

namespace quillo {

// The book-wide settings kept in the rows of the system table TBSystem: the
// base currency, the structure version, the default budget and the
// standard-gold object. One process-wide instance (BusiSetting) lives from
// the first book open until the book object goes.
class TBusiSetting : public TBaseObject {
 public:
  TBusiSetting() { Clear(); }

  // Base currency := NameValue of row 1 as an integer (1 when empty or not an
  // integer); BaseCurrencyName := that currency's Chinese name.
  void LoadBaseCurrency();
  int BaseCurrency() const { return base_currency_; }
  const std::string& BaseCurrencyName() const { return base_currency_name_; }

  // SysValue of row 0.
  std::string StructureVersion();
  // NameValue of row 0, or the structure version when it does not contain "4.".
  std::string VersionName();
  // Stores `version` in row 0, keeping the version name.
  void SetVersion(const std::string& version);

  // SysValue of row 3 as an integer; 0 when empty.
  int DefaultBudgetID();
  void SetDefaultBudgetID(int budget_id);

  // The transaction object of standard gold (row 6). A book without it gets
  // the object and the row on first use. -1 when that fails.
  int GoldObjectID();

 private:
  int base_currency_ = 1;
  std::string base_currency_name_;
};

// The process-wide business settings; nullptr before the first book open.
TBusiSetting*& BusiSetting();

}  // namespace quillo
