#pragma once

#include <string>

#include "book/lf_query.h"
#include "ledger/master/category.h"
#include "sync/sync_report.h"

namespace quillo {

// Pairs desktop income and expense categories with handheld categories by
// name and creates what either side lacks. Once paired, categories are never
// compared again and nothing is deleted on either side. Outer row sets run
// on `query` (the run's query); every category made on either side goes to
// `report`.
class CategoryReconciliation {
 public:
  CategoryReconciliation(TLfQuery& query, SyncReport& report);

  // Drops pairs whose desktop category is gone, then the desktop pass and
  // the handheld pass.
  void Run();

 private:
  void DesktopPass();
  void HandheldPass();
  // An unpaired handheld category named `name`, preferring one under the
  // handheld parent `parent_word` (0: top level); 0 when none.
  int MatchHandheld(const std::string& name, int parent_word);
  // An unpaired desktop income or expense category named `name`, preferring
  // one under `parent_id` (0: top level); 0 when none.
  int MatchDesktop(const std::string& name, int parent_id);
  void RecordPair(int word_id, int desktop_id);

  TLfQuery& query_;
  SyncReport& report_;
  TLfQuery work_;
  TCategory category_;
};

// The parts of a handheld category ID: the own word ID in the low 16 bits of
// a subcategory (the high 16 bits are its parent's), the high 16 bits of a
// top-level category.
int HandheldParentWord(int category_id);

}  // namespace quillo
