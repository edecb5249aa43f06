/*
 * Keeps the fixed list of the sync's eleven tables, each a name with its create statement, and
 * creates whichever of them the book lacks. SynTableDefinitions builds the list once and hands out
 * the same array on every call. CreateSynTables walks that array in its order, asks TableExists
 * about each name and runs the statement only for a missing table, so on a book that already has
 * every table it runs no statement.
 */
#include "sync/staging_tables.h"

#include <string>
#include <vector>

namespace quillo {

const std::array<SynTableDefinition, 11>& SynTableDefinitions() {
  // A function-local static, built on the first call; every later call returns the same array, so
  // the name and statement pointers stay valid for the program's life.
  static const std::array<SynTableDefinition, 11> kTables = {{
      {"SynSettings",
       "Create Table SynSettings (ID integer Constraint IDPK Primary Key, Content text(20))"},
      {"SynRate",
       "Create Table SynRate (ID integer Constraint IDPK Primary Key, Name text(50), Rate money)"},
      {"SynCategory",
       "Create Table SynCategory (ID integer Constraint IDPK Primary Key, Name text(50), Type "
       "short, IDw short)"},
      {"SynCate",
       "Create Table SynCate (PDAID integer Constraint IDPK Primary Key, DesktopID integer)"},
      {"SynPrice", "Create Table SynPrice (SecuCode text(8), SecuName text(12), Price money)"},
      {"SynStockRate",
       "Create Table SynStockRate (Name text(24), cRate money, sRate money, nRate money, aRate "
       "money, Append money)"},
      {"SynAccount",
       "Create Table SynAccount (ID integer Constraint IDPK Primary Key, Name text(50), AcctNo "
       "text(50), Institution text(50), Phone text(50), [Password] text(50), Type short, "
       "Balance money)"},
      {"SynAcct", "Create Table SynAcct (PDAID integer, DesktopID integer, AcctType short)"},
      {"SynTransaction",
       "Create Table SynTransaction (ID integer Constraint IDPK Primary Key, tDate datetime, "
       "UpdateTime datetime, Acct1 integer, Acct2 integer, Cate integer, Sum1 money, Sum2 "
       "money, SecuCode text(8), Quantity integer, Price money, Commission money, Fee money, "
       "Profit money, pType short, tType short, Description text(50))"},
      {"SynTrans",
       "Create Table SynTrans (PDAID integer Constraint IDPK Primary Key, DesktopID integer)"},
      {"SynSchedule",
       "Create Table SynSchedule (ID integer Constraint IDPK Primary Key, StartDay datetime, "
       "EndDay datetime, PrevDay datetime, EndFlag integer, Rate integer, Ahead integer, "
       "NoteText Memo)"},
  }};
  return kTables;
}

void CreateSynTables(TDBConnect* connect, TLfQuery& query) {
  // One names vector serves every TableExists call of the loop rather than one per table.
  std::vector<std::string> names;
  for (const auto& table : SynTableDefinitions()) {
    if (!TableExists(connect, table.name, &names)) query.ExecSQL(table.create);
  }
}

}  // namespace quillo
