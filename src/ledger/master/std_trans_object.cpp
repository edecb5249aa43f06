/*
 * Keeps the base row of every transaction object in TBStdTransObject, keyed by TransObjID, with
 * ObjectTypeID as the only other column handled here. Subclasses call LoadRow and SaveRows before
 * their own steps, so ID exists for their satellite rows, and DeleteRows after theirs.
 */
#include "ledger/master/std_trans_object.h"

#include <optional>

#include "ledger/row_steps.h"
#include "platform/format.h"

namespace quillo {

TStdTransObject::TStdTransObject() {
  TStdTransObject::Clear();
}

void TStdTransObject::Clear() {
  TBaseObject::Clear();
  // Cleared objects count as not loaded.
  Loaded = false;
}

bool TStdTransObject::LoadRow(int id) {
  TLfQuery& q = Query();
  if (!q.OpenSQL(Format("select * from TBStdTransObject where TransObjID=%d", {id}))) {
    return false;
  }
  const bool found = q.RecordCount() > 0;
  ObjectTypeID = found ? static_cast<int>(q.FieldByName("ObjectTypeID")->AsInteger()) : 0;
  ID = found ? static_cast<int>(q.FieldByName("TransObjID")->AsInteger()) : 0;
  q.Close();
  return true;
}

bool TStdTransObject::SaveRows() {
  // When a row with this ID exists nothing is written, so a changed ObjectTypeID is not stored.
  if (ID != 0) {
    const std::optional<bool> exists =
        RowsExist(Query(), Format("select * from TBStdTransObject where TransObjID=%d", {ID}));
    // A check that cannot run fails the save.
    if (!exists) return false;
    if (*exists) return true;
  }
  // The new key is read back as the highest TransObjID.
  const std::optional<int> key =
      InsertRow(Format("insert into TBStdTransObject(ObjectTypeID) values(%d)", {ObjectTypeID}),
                "select max(TransObjID) as id from TBStdTransObject", "id");
  if (!key) return false;
  ID = *key;
  return true;
}

bool TStdTransObject::DeleteRows() {
  return Query().ExecSQL(Format("Delete from TBStdTransObject where TransObjID=%d", {ID})) &&
         Query().ExecSQL(
             Format("Delete from TBStdPrice where ObjectID=%d or MessureObjectID=%d", {ID, ID}));
}

}  // namespace quillo
