#pragma once

#include <memory>
#include <string>

#include "book/lf_query.h"

namespace quillo {

class TSecuritiesObj;

// The one-row lookups both transaction passes translate references through,
// on a query of their own. A lookup that finds nothing gives 0 (or an empty
// text). Account and category lookups see live pairs only (pairing_rules.h).
class SyncLookups {
 public:
  SyncLookups();
  ~SyncLookups();
  SyncLookups(const SyncLookups&) = delete;
  SyncLookups& operator=(const SyncLookups&) = delete;

  int HandheldAccountOf(int desktop_acct);
  int DesktopAccountOf(int handheld_acct);
  // The handheld category word ID paired with a desktop category.
  int HandheldCategoryOf(int desktop_category);
  // The desktop category paired with a handheld category word ID, and its
  // category type.
  struct DesktopCategory {
    int id = 0;
    int ctype = 0;
  };
  DesktopCategory DesktopCategoryOf(int handheld_category);
  int CurrencyOfAccount(int desktop_acct);
  int AcctTypeOf(int desktop_acct);

  // The code of a security; empty when it cannot be loaded.
  std::string SecurityCodeOf(int security);
  // The security of a handheld code (a code of more than six characters is
  // looked up by the six after its first); of several securities with one
  // code, the one with the lowest key. 0 when none has it.
  int SecurityIdOfCode(const std::string& code);
  // The code as SecurityIdOfCode looks it up.
  static std::string DesktopSecurityCode(const std::string& code);

  // Runs a statement whose failure the passes ignore (a pair insert).
  void Exec(const std::string& sql) { query_.ExecSQL(sql); }
  // The lookup query itself, for a statement the passes run between rows.
  TLfQuery& Query() { return query_; }

 private:
  TLfQuery query_;
  std::unique_ptr<TSecuritiesObj> security_;
};

// True when both account types are securities accounts (8) or neither is.
bool SameSecuritySide(int acct_type1, int acct_type2);

}  // namespace quillo
