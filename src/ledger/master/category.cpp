/*
 * Loads, saves and deletes one TBCategory row in a two-level tree where ID1 holds the parent key
 * (0 for a top-level category). A save trims and cuts the texts, then either updates the row by
 * key or inserts it with a computed sort value. It then always runs PassTypeDown, so the
 * category's type agrees with its top-level parent.
 */
#include "ledger/master/category.h"

#include <optional>

#include "platform/format.h"
#include "platform/text_helpers.h"

namespace quillo {

TCategory::TCategory() {
  TCategory::Clear();
}

void TCategory::Clear() {
  TBaseObject::Clear();
  CName.clear();
  Description.clear();
  ID1 = 0;
  CType = 1;
  Freq = 0;
  mandatory = false;
  HideFlag = false;
}

bool TCategory::LoadRow(int id) {
  TLfQuery& q = Query();
  if (!q.OpenSQL(Format("select * from TBCategory where ID=%d", {id}))) return false;
  if (q.RecordCount() == 0) {
    q.Close();
    return false;
  }
  ID = static_cast<int>(q.FieldByName("ID")->AsInteger());
  CName = q.FieldByName("CName")->AsString();
  Description = q.FieldByName("Description")->AsString();
  ID1 = static_cast<int>(q.FieldByName("ID1")->AsInteger());
  CType = static_cast<int>(q.FieldByName("CType")->AsInteger());
  Freq = static_cast<int>(q.FieldByName("Freq")->AsInteger());
  mandatory = q.FieldByName("mandatory")->AsBoolean();
  HideFlag = q.FieldByName("HideFlag")->AsInteger() == 1;
  q.Close();
  return true;
}

bool TCategory::SaveRows() {
  TLfQuery& q = Query();
  CName = SubStrGbk(Trim(CName), 1, NameLimit);
  Description = SubStrGbk(Description, 1, DescriptionLimit);
  // mandatory is written as -1 for true and 0 for false; HideFlag as 1 or 0, and it is read back
  // as true only for 1.
  const std::string must = mandatory ? "-1" : "0";
  const int hide = HideFlag ? 1 : 0;

  if (ID > 0) {
    if (!q.ExecSQL(Format(
            "update TBCategory set ID1=%d,CName=\"%s\",CType=%d,Freq=%d,"
            "mandatory=%s,Description=\"%s\",HideFlag=%d where ID=%d",
            {ID1, DoubleQuotes(CName), CType, Freq, must, DoubleQuotes(Description), hide, ID}))) {
      return false;
    }
  } else {
    if (Freq < 1) {
      // A new category sorts first among its siblings.
      const std::string sql =
          ID1 == 0 ? std::string("select Max(Freq) as MFreq from TBCategory where ID1=0")
                   : Format("select Max(Freq) as MFreq from TBCategory where ID1=%d", {ID1});
      if (!q.OpenSQL(sql)) return false;
      TField* top = q.RecordCount() > 0 ? q.FieldByName("MFreq") : nullptr;
      // If the siblings' largest Freq is 4, the new one gets 5; with no siblings (a null Max) it
      // gets 1. An explicit Freq of 1 or more is kept.
      Freq = 1 + (top != nullptr && !top->IsNull() ? static_cast<int>(top->AsInteger()) : 0);
      q.Close();
    }
    const std::optional<int> key = InsertRow(
        Format("insert into TBCategory(ID1,CName,CType,Freq,mandatory,Description,"
               "HideFlag) values(%d,\"%s\",%d,%d,%s,\"%s\",%d)",
               {ID1, DoubleQuotes(CName), CType, Freq, must, DoubleQuotes(Description), hide}),
        "select max(id) as Mid from TBCategory", "MID");
    if (!key) return false;
    ID = *key;
    // Set so that a Delete right after this save is allowed.
    Loaded = true;
  }
  return PassTypeDown();
}

// A subcategory takes its top-level category's type; a top-level category
// gives its type to all its children.
bool TCategory::PassTypeDown() {
  TLfQuery& q = Query();
  // For a subcategory with ID1 7, the type is read from row 7 and written to every row with ID1 7,
  // this one included; a top-level category rereads its own row.
  const int top = ID1 > 0 ? ID1 : ID;
  if (!q.OpenSQL("select CType from TBCategory where ID=" + std::to_string(top))) return false;
  if (q.RecordCount() > 0) CType = static_cast<int>(q.FieldByName("CType")->AsInteger());
  q.Close();
  return q.ExecSQL(Format("update TBCategory set CType=%d where ID1=%d", {CType, top}));
}

bool TCategory::DeleteRows() {
  // An object that was neither loaded nor saved, or that has no key, deletes nothing and makes
  // Delete fail; only this row is deleted here.
  if (!Loaded || ID <= 0) return false;
  return Query().ExecSQL(Format("Delete from TBCategory where ID=%d", {ID}));
}

}  // namespace quillo
