/*
 * Loads, saves and deletes one TBPerson row for TPersonOrg and its institution subclass. LoadRow
 * reads every column into the fields. SaveRows trims and cuts the texts to their limits, then
 * updates the row when ID is set, or inserts one and takes its key through InsertRow. DeleteRows
 * refuses while IsReferenced finds a use in any listed table. ClearForLoad resets Type before
 * Clear because Clear keeps it, and TInstitution's Clear then sets Type 2.
 */
#include "ledger/master/person_org.h"

#include <cstdlib>
#include <optional>

#include "ledger/row_steps.h"
#include "platform/format.h"
#include "platform/text_helpers.h"

namespace quillo {

TPersonOrg::TPersonOrg() {
  // The qualified call runs this class's Clear. During construction only it could run anyway, so
  // TInstitution's constructor sets Type 2 through its own Clear.
  TPersonOrg::Clear();
}

void TPersonOrg::Clear() {
  TBaseObject::Clear();
  Name.clear();
  Connect.clear();
  Address.clear();
  Birth = 0.0;
  Icon = 0;
}

bool TPersonOrg::NameExists(const std::string& name) {
  const std::optional<bool> found = RowsExist(
      Query(),
      Format("select id from TbPerson where id<>%d and Name=\"%s\"", {ID, DoubleQuotes(name)}));
  // A lookup that cannot run reports the name as free.
  return found.value_or(false);
}

bool TPersonOrg::IsReferenced() {
  // Each pair is a table and the column in it that holds a TBPerson id.
  static const char* const kUses[][2] = {{"TBAcctDetail", "InstitutionID"},
                                         {"TBDebtAcct", "Creditor"},
                                         {"TBDebtAcct", "Cautionern"},
                                         {"TbInsure", "Owner"},
                                         {"TbInsure", "Beneficiary"},
                                         {"TbInsure", "Insurer"},
                                         {"TbInsure", "Institution"},
                                         {"TBOldTransaction", "PersonID"},
                                         {"TBPlanTransaction", "PersonID"},
                                         {"TBTransaction", "PersonID"},
                                         {"TBStdAcct", "owner"}};
  TLfQuery& q = Query();
  for (const auto& use : kUses) {
    // For ID 7 and the pair TbInsure, Owner this reads "select count(*) as Total from TbInsure
    // where Owner=7". The first table with a use stops the loop.
    const std::string total =
        q.LookupString(std::string("select count(*) as Total from ") + use[0] + " where " + use[1] +
                           "=" + std::to_string(ID),
                       "Total");
    // An unreadable count must not let the person go.
    if (total.empty() || std::atoll(total.c_str()) > 0) return true;
  }
  return false;
}

void TPersonOrg::ClearForLoad() {
  Type = 0;
  Clear();
}

// False when the query fails or finds no row. The fields are then left as they were.
bool TPersonOrg::LoadRow(int id) {
  TLfQuery& q = Query();
  if (!q.OpenSQL("select * from TBPerson where ID=" + std::to_string(id))) return false;
  if (q.RecordCount() == 0) {
    q.Close();
    return false;
  }
  ID = static_cast<int>(q.FieldByName("ID")->AsInteger());
  Name = q.FieldByName("Name")->AsString();
  Type = static_cast<int>(q.FieldByName("Type")->AsInteger());
  Connect = q.FieldByName("Connect")->AsString();
  Address = q.FieldByName("Address")->AsString();
  Birth = q.FieldByName("Birth")->AsDateTime();
  SexFlag = q.FieldByName("Sex")->AsInteger() == 0;
  Icon = static_cast<int>(q.FieldByName("Icon")->AsInteger());
  q.Close();
  return true;
}

bool TPersonOrg::SaveRows() {
  // Only Name is trimmed. All three texts are cut from position 1 to their limits with SubStrGbk
  // before they go into the statement.
  Name = SubStrGbk(Trim(Name), 1, NameLimit);
  Address = SubStrGbk(Address, 1, AddressLimit);
  Connect = SubStrGbk(Connect, 1, ConnectLimit);
  // Birth goes into the statement as date text between # delimiters.
  const std::string birth = FormatDateText(Birth);
  const int sex = SexFlag ? 0 : 1;
  // A nonzero ID updates that row. Whether the row still exists is not checked.
  if (ID != 0) {
    if (!Query().ExecSQL(Format("Update TbPerson Set Name=\"%s\",[Type]=%d,Address=\"%s\","
                                "[Connect]=\"%s\",Birth=#%s#,Sex=%d,Icon=%d where ID=%d",
                                {DoubleQuotes(Name), Type, DoubleQuotes(Address),
                                 DoubleQuotes(Connect), birth, sex, Icon, ID}))) {
      return false;
    }
  } else {
    // InsertRow is given the insert and a query for the highest id. Its result becomes the new ID,
    // and a missing key fails the save with ID unchanged.
    const std::optional<int> key =
        InsertRow(Format("Insert Into TBPerson ([Name],[Type],Address,[Connect],Birth,Sex,Icon) "
                         "values(\"%s\",%d,\"%s\",\"%s\",#%s#,%d,%d)",
                         {DoubleQuotes(Name), Type, DoubleQuotes(Address), DoubleQuotes(Connect),
                          birth, sex, Icon}),
                  "select max(id) as Mid from TBPerson", "MID");
    if (!key) return false;
    ID = *key;
  }
  Loaded = true;
  return true;
}

bool TPersonOrg::DeleteRows() {
  // A referenced person keeps its row, and the delete reports failure.
  if (IsReferenced()) return false;
  if (!Query().ExecSQL("delete * from TBPerson where ID=" + std::to_string(ID))) return false;
  // The object is emptied only after its row is gone.
  Clear();
  return true;
}

TInstitution::TInstitution() {
  TInstitution::Clear();
}

// Type 2 is set after the base reset. A load of an institution therefore clears Type to 0, then
// this sets 2, then LoadRow reads the stored Type.
void TInstitution::Clear() {
  TPersonOrg::Clear();
  Type = 2;
}

}  // namespace quillo
