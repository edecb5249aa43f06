/*
 * Reads and writes the book-wide settings rows of TBsystem through the object's own query, and
 * holds the process-wide settings pointer that the book companions create and free.
 */
#include "ledger/busi_setting.h"

#include <exception>

#include "book/system_rows.h"
#include "platform/format.h"

namespace quillo {

TBusiSetting*& BusiSetting() {
  static TBusiSetting* settings = nullptr;
  return settings;
}

void TBusiSetting::LoadBaseCurrency() {
  const BaseCurrencyInfo info = ReadBaseCurrency(Query());
  base_currency_ = info.trans_obj_id;
  base_currency_name_ = info.name;
}

std::string TBusiSetting::StructureVersion() {
  return Query().LookupString(Format("select * from TBsystem where ID=%d", {0}), "SysValue");
}

std::string TBusiSetting::VersionName() {
  return ReadVersionName(Query());
}

void TBusiSetting::SetVersion(const std::string& version) {
  WriteVersion(Query(), version);
}

int TBusiSetting::DefaultBudgetID() {
  return ReadDefaultBudgetID(Query());
}

void TBusiSetting::SetDefaultBudgetID(int budget_id) {
  WriteDefaultBudgetID(Query(), budget_id);
}

int TBusiSetting::GoldObjectID() {
  try {
    const std::string value =
        Query().LookupString(Format("select * from TBsystem where ID=%d", {6}), "SySValue");
    // A stored value that is not a whole number gives -1 rather than creating a second object.
    if (!value.empty()) return ParseWholeNumber(value).value_or(-1);
    int key = -1;
    // The object insert and the system row run in one savepoint, so a failed row write also
    // removes the new object.
    const bool created = Atomically([&] {
      const auto id =
          InsertRow("insert into TBStdTransObject(ObjectTypeID,ObjName) values(6,\"标准黄金\")",
                    "select max(TransObjID) as IID from TBStdTransObject", "IID");
      if (!id) return false;
      key = *id;
      return Query().ExecSQL(Format(
          "Insert into TBsystem (ID,Namevalue,SysValue) values(%d,\"%s\",\"%s\")", {6, " ", key}));
    });
    return created ? key : -1;
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace quillo
