/*
 * Pairs desktop income and expense categories with staged handheld categories through SynCate
 * rows. Run first drops pairs whose desktop category is gone. The desktop pass then pairs each
 * unpaired desktop category with an unpaired handheld category of the same name, or creates one.
 * The handheld pass does the same in the other direction. Both passes translate the parent through
 * SynCate, so the desktop pass reads rows sorted by parent ID (ID1) and the handheld pass reads
 * them by ID.
 */
#include "sync/category_reconciliation.h"

#include <cstdint>

#include "handheld/last_ids.h"
#include "platform/format.h"
#include "platform/text_helpers.h"
#include "platform/ui_host.h"
#include "sync/handheld_ids.h"
#include "sync/query_fields.h"
#include "sync/staging_text.h"

namespace quillo {
namespace {

constexpr int kExpense = 2;

}  // namespace

// Example: 0x00030005 has a nonzero low word, so it is a subcategory with parent word 3.
// 0x00070000 has a zero low word, so it is top level and yields 0.
int HandheldParentWord(int category_id) {
  const auto id = static_cast<std::uint32_t>(category_id);
  return (id & 0xFFFF) != 0 ? static_cast<int>(id >> 16) : 0;
}

CategoryReconciliation::CategoryReconciliation(TLfQuery& query, SyncReport& report)
    : query_(query), report_(report) {}

// SynCate stores the handheld word ID, not the full 32-bit category ID.
void CategoryReconciliation::RecordPair(int word_id, int desktop_id) {
  work_.ExecSQL(
      Format("insert into SynCate(PDAID,DesktopID) values(%d,%d)", {word_id, desktop_id}));
}

void CategoryReconciliation::Run() {
  // A pair whose desktop category was deleted pairs nothing: dropping it lets
  // the handheld category come back to the desktop, and its transactions
  // with it.
  work_.ExecSQL("delete * from SynCate where DesktopID not in (select ID from TBCategory)");
  DesktopPass();
  HandheldPass();
}

int CategoryReconciliation::MatchHandheld(const std::string& name, int parent_word) {
  // A match under the wanted parent wins at once. Otherwise the lowest-ID match under any parent
  // is kept.
  int first = 0;
  // Handheld categories paired earlier in this same pass are already in SynCate, so two desktop
  // categories of one name never share one handheld category.
  if (!work_.OpenSQL(Format("select ID,IDw from SynCategory where Name=\"%s\" and IDw not in "
                            "(select PDAID from SynCate) order by ID",
                            {DoubleQuotes(name)}))) {
    return 0;
  }
  for (; !work_.Eof(); work_.Next()) {
    const int word = IntField(work_, "IDw");
    if (HandheldParentWord(IntField(work_, "ID")) == parent_word) {
      first = word;
      break;
    }
    if (first == 0) first = word;
  }
  work_.Close();
  return first;
}

int CategoryReconciliation::MatchDesktop(const std::string& name, int parent_id) {
  int first = 0;
  // As in MatchHandheld, pairs recorded earlier in the pass are excluded, so each desktop category
  // pairs at most once.
  if (!work_.OpenSQL(Format("select ID,ID1 from TBCategory where CName=\"%s\" and CType in (1,2) "
                            "and ID not in (select DesktopID from SynCate) order by ID",
                            {DoubleQuotes(name)}))) {
    return 0;
  }
  for (; !work_.Eof(); work_.Next()) {
    const int id = IntField(work_, "ID");
    if (IntField(work_, "ID1") == parent_id) {
      first = id;
      break;
    }
    if (first == 0) first = id;
  }
  work_.Close();
  return first;
}

void CategoryReconciliation::DesktopPass() {
  if (!query_.OpenSQL("SELECT * FROM TBCategory WHERE CType IN (1,2) AND CName<>\"\" AND ID NOT IN "
                      "(SELECT DesktopID FROM SynCate) order by ID1,Freq desc")) {
    return;
  }
  for (; !query_.Eof(); query_.Next()) {
    const int id = IntField(query_, "ID");
    const int parent = IntField(query_, "ID1");
    const std::string name = query_.FieldByName("CName")->AsString();
    // The parent's handheld word comes from the parent's own pair, which the pass records first
    // when the sort puts the parent ahead of its children.
    const int parent_word =
        parent > 0
            ? LookupInt(work_, Format("select PDAID from SynCate where DesktopID=%d", {parent}),
                        "PDAID")
            : 0;
    if (const int word = MatchHandheld(name, parent_word); word != 0) {
      RecordPair(word, id);
    } else {
      const std::int32_t new_word = NextHandheldId(work_, LastCateId, "SynCategory", "IDw");
      // If the staging table cannot be opened, the category stays unpaired and the loop moves on.
      if (!work_.OpenSQL("select * from SynCategory")) continue;
      work_.Append();
      // Example: under parent word 3, the new word 9 gives ID 3*65536+9 = 196617, from which
      // HandheldParentWord gets 3 back. At top level, word 9 gives 9*65536 = 589824.
      work_.FieldByName("ID")->SetAsInteger(parent > 0 ? parent_word * 65536 + new_word
                                                       : new_word * 65536);
      work_.FieldByName("IDw")->SetAsInteger(new_word);
      work_.FieldByName("Type")->SetAsInteger(0);
      SetStagingText(*work_.FieldByName("Name"), name);
      work_.Post();
      RecordPair(new_word, id);
      report_.Created(SyncReport::Side::kHandheld, SyncReport::Kind::kCategories, name);
    }
    // Lets the interface handle pending events between rows.
    CurrentUiHost().ProcessMessages();
  }
  query_.Close();
}

void CategoryReconciliation::HandheldPass() {
  // In ascending ID, so that a parent is paired before its subcategories.
  if (!query_.OpenSQL("SELECT * FROM SynCategory WHERE Type<>1 And IDw NOT IN (SELECT PdaID FROM "
                      "SynCate) ORDER BY ID")) {
    return;
  }
  for (; !query_.Eof(); query_.Next()) {
    const int word = IntField(query_, "IDw");
    const int parent_word = HandheldParentWord(IntField(query_, "ID"));
    const std::string name = query_.FieldByName("Name")->AsString();
    const int parent =
        parent_word != 0
            ? LookupInt(work_,
                        Format("select DesktopID from SynCate where PDAID=%d", {parent_word}),
                        "DesktopID")
            : 0;
    // Desktop categories paired earlier in this pass are excluded by MatchDesktop's query, so one
    // desktop category takes at most one handheld category.
    if (const int id = MatchDesktop(name, parent); id != 0) {
      RecordPair(word, id);
    } else {
      category_.Clear();
      category_.ID1 = parent;
      // Every category created from the handheld becomes an expense category.
      category_.CType = kExpense;
      category_.CName = name;
      category_.mandatory = true;
      // A pair is recorded only for a category that was really stored.
      if (category_.Save() && category_.ID != 0) {
        RecordPair(word, category_.ID);
        report_.Created(SyncReport::Side::kDesktop, SyncReport::Kind::kCategories, name);
      }
    }
    CurrentUiHost().ProcessMessages();
  }
  query_.Close();
}

}  // namespace quillo
