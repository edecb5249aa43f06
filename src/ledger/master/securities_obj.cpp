/*
 * A security spans two rows: the TBStdTransObject row handled by the base class, whose key becomes
 * ID, and a TBSecurities row keyed by that TransObjID. Saving runs the base first so the key
 * exists, then updates or inserts the satellite row, then writes code and name into the base row's
 * ObjName. Deleting refuses while InUse finds a use, then removes prices, the satellite row and
 * the base rows, stopping at the first failing statement.
 */
#include "ledger/master/securities_obj.h"

#include "ledger/row_steps.h"
#include "platform/format.h"
#include "platform/text_helpers.h"

namespace quillo {

TSecuritiesObj::TSecuritiesObj() {
  TSecuritiesObj::Clear();
}

void TSecuritiesObj::Clear() {
  TStdTransObject::Clear();
  // Type 3 marks a security and is set after the base reset.
  ObjectTypeID = 3;
  SecuName.clear();
  SecuCode.clear();
  SecuType = 0;
  CurrType = 0;
}

// Code "ABC" and name "Alpha" give "ABC|Alpha".
std::string TSecuritiesObj::DisplayName() const {
  return SecuCode + "|" + SecuName;
}

bool TSecuritiesObj::InUse() {
  // The four counts are combined with union and then summed under the name allusesum.
  const std::string total = Query().LookupString(
      Format("SELECT Sum(usesum) AS allusesum FROM (select count(id) as usesum from "
             "TBPlanStatement where TransObjectID=%d union select count(id) as usesum from "
             "TBOldStatement where  TransObjectID=%d union select count(id) as usesum from "
             "TBRemindSetting where RemindType=3 and ObjectID=%d union select count(id) as usesum "
             "from TBStatement where TransObjectID=%d) ",
             {ID, ID, ID, ID}),
      "allusesum");
  // Any text other than "0" counts as in use, an empty one included.
  return total != "0";
}

bool TSecuritiesObj::LoadRow(int id) {
  // The base load fills ID and ObjectTypeID first. A failed base load stops here.
  if (!TStdTransObject::LoadRow(id)) return false;
  TLfQuery& q = Query();
  if (!q.OpenSQL(Format("select * from TBSecurities where TransObjID=%d", {id}))) return false;
  // Without a TBSecurities row the security fields keep the values they had.
  if (q.RecordCount() > 0) {
    SecuName = q.FieldByName("SecuName")->AsString();
    SecuCode = q.FieldByName("SecuCode")->AsString();
    SecuType = static_cast<int>(q.FieldByName("SecuType")->AsInteger());
    CurrType = static_cast<int>(q.FieldByName("CurrType")->AsInteger());
  }
  q.Close();
  return true;
}

bool TSecuritiesObj::SaveRows() {
  // Trimmed and cut before any row is written, so both rows receive the same texts.
  SecuName = SubStrGbk(Trim(SecuName), 1, SecuNameLimit);
  SecuCode = SubStrGbk(Trim(SecuCode), 1, CodeLimit);
  if (!TStdTransObject::SaveRows()) return false;
  TLfQuery& q = Query();
  if (!UpdateOrInsert(
          q, Format("select * from TBSecurities where TransObjID=%d", {ID}),
          // Only a kind-11 security keeps a currency of its own once stored.
          Format("update TBSecurities set SecuName=\"%s\",SecuCode=\"%s\",SecuType=%d,Currtype=%d "
                 "where TransObjID=%d",
                 {DoubleQuotes(SecuName), DoubleQuotes(SecuCode), SecuType,
                  SecuType == 11 ? CurrType : 0, ID}),
          Format("insert into TBSecurities(TransObjID,SecuName,SecuCode,SecuType,Currtype) "
                 "values(%d,\"%s\",\"%s\",%d,%d)",
                 {ID, DoubleQuotes(SecuName), DoubleQuotes(SecuCode), SecuType, CurrType}))) {
    return false;
  }
  // ObjName holds the code and the name joined by a \x04 separator.
  return q.ExecSQL(Format("update TBStdTransObject set ObjName=\"%s\" where TransObjID=%d",
                          {DoubleQuotes(SecuCode + "\x04" + SecuName), ID}));
}

bool TSecuritiesObj::DeleteRows() {
  if (InUse()) return false;
  // The base DeleteRows runs last and removes the TBStdTransObject row along with the prices that
  // name the object on either side.
  return Query().ExecSQL(Format("delete from TBStdPrice where ObjectID=%d", {ID})) &&
         Query().ExecSQL(Format("delete from TBSecurities where  TransObjID=%d", {ID})) &&
         TStdTransObject::DeleteRows();
}

}  // namespace quillo
