/*
 * Tests CreateSynTables on a staging book. When none exist it makes all eleven Syn tables. Tables
 * already there keep their columns and rows, and a second call changes nothing. The keys and
 * column widths it declares refuse rows the handheld could not send. HasTable and HasColumn wrap
 * TableExists and FieldExists and keep only the boolean result.
 */
#include "sync/staging_tables.h"

#include <gtest/gtest.h>

#include "handheld/staging_book.h"

namespace quillo {
namespace {

using test::StagingBook;

bool HasTable(TDBConnect& connect, const std::string& name) {
  std::vector<std::string> names;
  // The name list is an out-parameter filled by the check; these helpers drop it.
  return TableExists(&connect, name, &names);
}

bool HasColumn(TDBConnect& connect, const std::string& table, const std::string& column) {
  std::vector<std::string> names;
  return FieldExists(&connect, table, column, &names);
}

TEST(StagingTables, BlankBookGetsAllElevenTables) {
  // create_tables=false starts the book without Syn tables, so CreateSynTables has to make every
  // one.
  StagingBook book(/*create_tables=*/false);
  TLfQuery q;
  CreateSynTables(&book.Connect(), q);
  for (const char* name :
       {"SynSettings", "SynRate", "SynCategory", "SynCate", "SynPrice", "SynStockRate",
        "SynAccount", "SynAcct", "SynTransaction", "SynTrans", "SynSchedule"}) {
    EXPECT_TRUE(HasTable(book.Connect(), name)) << name;
  }
  EXPECT_TRUE(HasColumn(book.Connect(), "SynAccount", "Password"));
  EXPECT_TRUE(HasColumn(book.Connect(), "SynCategory", "IDw"));
  EXPECT_TRUE(HasColumn(book.Connect(), "SynSchedule", "NoteText"));
}

TEST(StagingTables, ExistingTablesAreLeftAsTheyAre) {
  StagingBook book(/*create_tables=*/false);
  // An older SynRate without Name, holding a row; SynTrans already complete.
  book.Exec("Create Table SynRate (ID integer)");
  book.Exec("insert into SynRate(ID) values(4)");
  book.Exec("Create Table SynTrans (PDAID integer Constraint IDPK Primary Key, DesktopID integer)");
  book.Exec("insert into SynTrans(PDAID,DesktopID) values(1,2)");
  TLfQuery q;
  CreateSynTables(&book.Connect(), q);
  // The older SynRate keeps its shape: an existing table is not altered to add Name, and its row
  // survives.
  EXPECT_FALSE(HasColumn(book.Connect(), "SynRate", "Name"));
  EXPECT_EQ(book.Count("SynRate"), 1);
  EXPECT_EQ(book.Count("SynTrans"), 1);
  EXPECT_TRUE(HasTable(book.Connect(), "SynSchedule"));
  // A second call finds everything and changes nothing.
  book.Exec("insert into SynCate(PDAID,DesktopID) values(3,4)");
  CreateSynTables(&book.Connect(), q);
  EXPECT_EQ(book.Count("SynCate"), 1);
}

TEST(StagingTables, KeysAndWidthsHoldWhatTheHandheldSends) {
  StagingBook book;
  // ID keys refuse a second row; the key-less tables take any number.
  book.Exec("insert into SynAccount(ID,Name) values(1,\"a\")");
  TLfQuery q;
  // ExecSQL returns false when the insert is refused; the second row repeats ID 1, which the key
  // forbids.
  EXPECT_FALSE(q.ExecSQL("insert into SynAccount(ID,Name) values(1,\"b\")"));
  book.Exec("insert into SynPrice(SecuCode) values(\"600036\")");
  book.Exec("insert into SynPrice(SecuCode) values(\"600036\")");
  EXPECT_EQ(book.Count("SynPrice"), 2);
  // Short columns stop at 32767; SynPrice.SecuCode at 8 characters.
  EXPECT_FALSE(q.ExecSQL("insert into SynCategory(ID,IDw) values(1,32768)"));
  EXPECT_FALSE(q.ExecSQL("insert into SynPrice(SecuCode) values(\"123456789\")"));
}

}  // namespace
}  // namespace quillo
