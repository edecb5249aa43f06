// The book connection: opening, connection strings, table lists, links,
// compaction and transactions.

#include "book/db_connect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "book/engine_error.h"
#include "book/lf_query.h"
#include "book/settings.h"
#include "engine_fixture.h"
#include "platform/path_helpers.h"
#include "platform/registry_store.h"
#include "support/temp_dir.h"

namespace quillo::test {
namespace {

// Returns the message of any std::exception fn throws, or "<no error>" when fn returns; other
// exception types pass through.
std::string ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<no error>";
}

TEST(DbConnectTest, SetDatabaseRefusesAMissingFile) {
  TDBConnect c;
  // A missing file is refused at SetDatabase, before any open, and the database name stays empty.
  EXPECT_EQ(ErrorOf([&] { c.SetDatabase("/nonexistent/book.lf4"); }), "数据库不存在！");
  EXPECT_EQ(c.DatabaseName(), "");
  EXPECT_FALSE(c.Connected());
}

TEST(DbConnectTest, OpenNeedsTheWorkgroupFileThenTheBook) {
  TempDir dir;
  CreateEmptyDatabase(dir.File("book.lf4"));
  TDBConnect c;
  c.SetDatabase(dir.File("book.lf4"));
  c.SetWorkgroupFile(dir.File("lf.mdw"));
  // The workgroup file is checked first: with the book present but lf.mdw absent the reinstall
  // message appears; only once lf.mdw exists does a missing book give its own message.
  EXPECT_EQ(ErrorOf([&] { c.Open(); }), "请重新安装软件！");
  CreateEmptyDatabase(dir.File("lf.mdw"));
  std::filesystem::remove(dir.File("book.lf4"));
  EXPECT_EQ(ErrorOf([&] { c.Open(); }), "数据库不存在！");
  CreateEmptyDatabase(dir.File("book.lf4"));
  // Open can be retried on the same object after failed attempts.
  c.Open();
  EXPECT_TRUE(c.Connected());
  c.Close();
  EXPECT_FALSE(c.Connected());
}

TEST(DbConnectTest, ADamagedFileRaisesAnEngineErrorWithAMessage) {
  TempDir dir;
  CreateEmptyDatabase(dir.File("lf.mdw"));
  WriteFile(dir.File("book.lf4"), std::string("this is not a database file at all, just text\n") +
                                      std::string(4096, 'x'));
  TDBConnect c;
  c.SetWorkgroupFile(dir.File("lf.mdw"));
  c.SetDatabase(dir.File("book.lf4"));
  try {
    c.Open();
    FAIL() << "opened a non-database file";
  } catch (const EngineError& e) {
    // The engine's own wording stays in the message, and the failed open leaves the connection
    // closed.
    EXPECT_NE(std::string(e.what()).find("not a database"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(c.Connected());
}

TEST(DbConnectTest, ConnectionStringsWithAndWithoutSettings) {
  // With no settings installed only the provider and the data source are written.
  EXPECT_EQ(BuildConnectionString("/b/x.lf4", true),
            "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/b/x.lf4");
  TempDir dir;
  ScopedEnv registry("QUILLO_REGISTRY", dir.Path().c_str());
  RegistryStore::CreateKey(RegistryRoot::kLocalMachine, kLarkfieldKey);
  RegistryStore::WriteValue(RegistryRoot::kLocalMachine, kLarkfieldKey, "InstallDir", "/opt/lf/");
  TSettings settings;
  // Settings() is a global slot; it is cleared at the end so later tests do not see this stack
  // object.
  Settings() = &settings;
  // With settings and an InstallDir in the redirected registry, credentials and the system
  // database are added, its path being InstallDir plus Program/lf.mdw; the trailing slash of
  // "/opt/lf/" is not doubled.
  EXPECT_EQ(BuildConnectionString("/b/x.lf4", true),
            "Provider=Microsoft.Jet.OLEDB.4.0;Password=qtz8vyn4;User ID=rt5klvoajwzane;"
            "Data Source=/b/x.lf4;Jet OLEDB:System Database=/opt/lf/Program/lf.mdw");
  // Passing false drops the credentials and the system database even with settings present.
  EXPECT_EQ(BuildConnectionString("/b/x.lf4", false),
            "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/b/x.lf4");
  Settings() = nullptr;
}

TEST(DbConnectTest, OpenConnectionStringChecksProviderAndSystemDatabase) {
  TempDir dir;
  CreateEmptyDatabase(dir.File("b.lf4"));
  TDBConnect c;
  // Only the expected provider is accepted, and a named system database that does not exist fails
  // the open.
  EXPECT_THROW(c.OpenConnectionString("Provider=Other;Data Source=" + dir.File("b.lf4")),
               EngineError);
  EXPECT_THROW(
      c.OpenConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dir.File("b.lf4") +
                             ";Jet OLEDB:System Database=" + dir.File("missing.mdw")),
      EngineError);
  c.OpenConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dir.File("b.lf4"));
  EXPECT_TRUE(c.Connected());
}

TEST(DbConnectTest, CurrentConnectionIsAReferenceToAVariable) {
  TDBConnect a, b;
  TDBConnect* variable = &a;
  // CurrentConnection holds the address of a variable, not a connection, and is saved here to be
  // restored at the end.
  TDBConnect** saved = CurrentConnection();
  CurrentConnection() = &variable;
  EXPECT_EQ(CurrentConnectionValue(), &a);
  variable = &b;  // the owner replaces its connection: queries made now see the new one
  // Reading through that variable, a query made after the reassignment reports b.
  TLfQuery q;
  EXPECT_EQ(q.Connection(), &b);
  CurrentConnection() = saved;
}

TEST_F(EngineTest, TableListLeavesOutSystemAndLinkedTablesAndIgnoresCase) {
  BuildTestBook();
  ASSERT_TRUE(
      Exec("create table TBDebtRate(ID AUTOINCREMENT, AcctID LONG, TDate DATETIME, Rate "
           "LONG, CONSTRAINT TBDebtRateCSTR PRIMARY KEY(ID))"));
  std::vector<std::string> list;
  // With a null list both TableExists and FieldExists report false even for a name that exists, as
  // the TBStdAcct and ID checks show.
  EXPECT_FALSE(TableExists(&connect_, "TBStdAcct", nullptr));
  // Names compare without regard to case, and a non-null list is filled with the tables found.
  EXPECT_TRUE(TableExists(&connect_, "tbdebtrate", &list));
  // Linked tables such as HbRate and tables prefixed sqlite_ or __quillo are left out of the list.
  EXPECT_FALSE(TableExists(&connect_, "HbRate", &list));
  EXPECT_FALSE(TableExists(&connect_, "sqlite_sequence", &list));
  for (const std::string& name : list) {
    EXPECT_NE(name.rfind("sqlite_", 0), 0u) << name;
    EXPECT_NE(name.rfind("__quillo", 0), 0u) << name;
  }
  // The list holds the test book's tables plus the TBDebtRate just created.
  EXPECT_EQ(list.size(), TestBookTables().size() + 1);

  EXPECT_TRUE(FieldExists(&connect_, "TBStdAcct", "writeoff", &list));
  // FieldExists fills the list with the table's columns, ID first.
  EXPECT_EQ(list.front(), "ID");
  EXPECT_FALSE(FieldExists(&connect_, "TBStdAcct", "Nothing", &list));
  EXPECT_FALSE(FieldExists(&connect_, "TBStdAcct", "ID", nullptr));
}

TEST_F(EngineTest, LinkedTablesReachTheOtherFile) {
  BuildTestBook();
  // Links are reported in this order.
  EXPECT_EQ(LinkedTables(connect_),
            (std::vector<std::string>{"TbTransFee", "TBSecuPrice", "HbRate"}));
  // Written through the link, the row lands in lflink.mdb, which already holds one rate row, so
  // the count becomes 2.
  ASSERT_TRUE(Exec("insert into HbRate values (1, 2, 24, 0.03)"));
  connect_.Close();
  connect_.Open();  // links survive a reopen
  EXPECT_EQ(Scalar("select Count(*) from HBRATE"), "2");
  {
    TDBConnect pub;
    pub.SetWorkgroupFile(Workgroup());
    pub.SetDatabase(dir_.File("lflink.mdb"));
    pub.Open();
    TBaseQuery q;
    q.SetConnection(&pub);
    EXPECT_EQ(q.LookupString("select Max(ARate) as R from HbRate", "R"), "0.03");
  }
  DeleteLinkedTables(connect_);
  EXPECT_TRUE(LinkedTables(connect_).empty());
  // With the links gone HbRate is unknown and Scalar returns its failure text.
  EXPECT_EQ(Scalar("select Count(*) from HbRate"), "<fail>");
  LinkTable(connect_, dir_.File("lflink.mdb"), "HbRate");
  EXPECT_EQ(Scalar("select Count(*) from HbRate"), "2");
  // A table the public file lacks, or a file that is missing, raises an EngineError.
  EXPECT_THROW(LinkTable(connect_, dir_.File("lflink.mdb"), "TBStdAcct"), EngineError);
  EXPECT_THROW(LinkTable(connect_, dir_.File("missing.mdb"), "X"), EngineError);
}

TEST_F(EngineTest, CompactKeepsTheDataAndShrinksTheFile) {
  BuildTestBook();
  ASSERT_TRUE(connect_.BeginTrans());
  // The count of 1 and the Max(ID) of 301 below show these 300 rows take IDs 1 to 300.
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(Exec("insert into TBPerson (Name, Address) values (\"p" + std::to_string(i) +
                     "\", \"" + std::string(200, 'a') + "\")"));
  }
  ASSERT_TRUE(connect_.CommitTrans());
  // Deleting all but ID 1 leaves free space for the compaction to reclaim.
  ASSERT_TRUE(Exec("delete * from TBPerson where ID > 1"));
  const auto before = std::filesystem::file_size(BookPath());
  TempDir temp;
  ScopedEnv tmpdir("TMPDIR", temp.Path().c_str());
  // A scratch file left in the redirected temp directory must be removed by the compaction.
  const std::string leftover = GetTempDirectory() + "~$TMP_DB.$$$";
  WriteFile(leftover, "left over from an earlier run");

  // Compaction leaves the connection closed; the raw values 50000, 40000 and 40300 choose which
  // connection string it reads from, recorded in LastCompactSource.
  ASSERT_TRUE(connect_.Compact(Currency::FromRaw(50000)));
  EXPECT_FALSE(connect_.Connected());
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_LT(std::filesystem::file_size(BookPath()), before);
  EXPECT_NE(connect_.LastCompactSource().find("Jet OLEDB:System Database="), std::string::npos);

  ASSERT_TRUE(connect_.Compact(Currency::FromRaw(40000)));
  EXPECT_EQ(connect_.LastCompactSource(),
            "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + BookPath());
  ASSERT_TRUE(connect_.Compact(Currency::FromRaw(40300)));
  EXPECT_NE(connect_.LastCompactSource().find("User ID="), std::string::npos);

  connect_.Open();
  EXPECT_EQ(Scalar("select Count(*) from TBPerson"), "1");
  EXPECT_EQ(Scalar("select Count(*) from TBSecuPrice"), "2");  // links kept
  ASSERT_TRUE(Exec("insert into TBPerson (Name) values (\"new\")"));
  // The deleted IDs 2 to 300 are not reused: the new row gets 301.
  EXPECT_EQ(Scalar("select Max(ID) from TBPerson"), "301");  // keys still not reused
}

TEST(DbConnectTest, CompactOfAMissingBookIsFalse) {
  TempDir dir;
  CreateEmptyDatabase(dir.File("b.lf4"));
  TDBConnect c;
  c.SetDatabase(dir.File("b.lf4"));
  std::filesystem::remove(dir.File("b.lf4"));
  // A book removed after SetDatabase makes Compact return false rather than throw.
  EXPECT_FALSE(c.Compact(Currency::FromRaw(50000)));
}

TEST_F(EngineTest, RollbackLeavesTheBookAsItWas) {
  BuildTestBook();
  const std::string before = Rows("select * from TBStdAcct");
  ASSERT_TRUE(connect_.BeginTrans());
  // Transactions do not nest: a second BeginTrans returns false.
  EXPECT_FALSE(connect_.BeginTrans());
  ASSERT_TRUE(Exec("delete * from TBStdAcct"));
  ASSERT_TRUE(
      Exec("Create Table SynTrans (PDAID integer Constraint IDPK Primary Key, DesktopID "
           "integer)"));
  // The rollback undoes the delete and the table creation alike, so SynTrans can be created again
  // afterwards.
  ASSERT_TRUE(connect_.RollbackTrans());
  EXPECT_EQ(Rows("select * from TBStdAcct"), before);
  std::vector<std::string> list;
  EXPECT_FALSE(TableExists(&connect_, "SynTrans", &list));
  EXPECT_TRUE(
      Exec("Create Table SynTrans (PDAID integer Constraint IDPK Primary Key, DesktopID "
           "integer)"));
}

TEST_F(EngineTest, SavepointUndoesOnlyItsPart) {
  BuildTestBook();
  ASSERT_TRUE(connect_.BeginTrans());
  ASSERT_TRUE(Exec("update TBStdAcct set Owner=5 where ID=1"));
  ASSERT_TRUE(connect_.Savepoint("save"));
  ASSERT_TRUE(Exec("update TBStdAcct set Owner=6 where ID=1"));
  // Rolling back to the savepoint undoes only Owner=6; releasing it and committing keeps Owner=5.
  ASSERT_TRUE(connect_.RollbackToSavepoint("save"));
  ASSERT_TRUE(connect_.ReleaseSavepoint("save"));
  ASSERT_TRUE(connect_.CommitTrans());
  EXPECT_EQ(Scalar("select Owner from TBStdAcct where ID=1"), "5");
}

}  // namespace
}  // namespace quillo::test
