/*
 * Exercises TLFRegistry and RegistryStore on hive files in a temporary folder named by
 * QUILLO_REGISTRY. Each root keeps its own hive, and value names are matched regardless of letter
 * case. Values with quotes, escapes and line breaks round-trip through the file. A closed key or
 * one whose folder cannot be created refuses writes and reads as empty, and a damaged hive is
 * moved aside to ".damaged" before being replaced. Another test checks that the default hive
 * locations follow the XDG folders.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_io.h"
#include "platform/lf_registry.h"
#include "platform/registry_store.h"
#include "support/temp_dir.h"

namespace quillo {
namespace {

class RegistryTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  // env_ is declared after dir_, so the folder already exists when its path is exported; members
  // are built in declaration order.
  test::ScopedEnv env_{"QUILLO_REGISTRY", dir_.Path().c_str()};
};

TEST_F(RegistryTest, ValuesLiveUnderTheirRootAndIgnoreLetterCase) {
  TLFRegistry reg;
  ASSERT_TRUE(reg.OpenRoot(RegistryRoot::kLocalMachine));
  EXPECT_TRUE(reg.WriteString("InstallDir", "/opt/理财/"));
  EXPECT_TRUE(reg.ValueExists("installdir"));
  EXPECT_EQ(reg.ReadString("INSTALLDIR"), "/opt/理财/");

  ASSERT_TRUE(reg.OpenRoot(RegistryRoot::kCurrentUser));
  // The value written under the machine root is absent under the user root.
  EXPECT_FALSE(reg.ValueExists("InstallDir"));
  EXPECT_EQ(reg.ReadString("InstallDir"), "");

  // The key path is given in different letter case and with a trailing backslash, and it is still
  // found.
  EXPECT_TRUE(
      RegistryStore::KeyExists(RegistryRoot::kCurrentUser, "software\\brellco\\LARKFIELD4\\"));
}

TEST_F(RegistryTest, HostileTextRoundTripsThroughTheHiveFile) {
  // The value holds every character the hive syntax gives meaning to, plus a four-byte character.
  const std::string value = "a\"b\\c\nd\re\tf=[g] 😀";
  TLFRegistry reg;
  ASSERT_TRUE(reg.OpenRoot(RegistryRoot::kCurrentUser));
  ASSERT_TRUE(reg.WriteString("Odd=\"Name\"", value));
  TLFRegistry again;
  // A fresh object must read the value back from the hive file written by the first one.
  ASSERT_TRUE(again.OpenRoot(RegistryRoot::kCurrentUser));
  EXPECT_EQ(again.ReadString("odd=\"name\""), value);
}

TEST_F(RegistryTest, AClosedKeyHasNoValuesAndRefusesWrites) {
  TLFRegistry reg;
  EXPECT_FALSE(reg.KeyOpen());
  EXPECT_FALSE(reg.WriteString("SyncBookName", "x"));
  EXPECT_FALSE(reg.ValueExists("SyncBookName"));
}

TEST(RegistryUnwritableTest, AKeyThatCannotBeCreatedCountsAsMissing) {
  test::TempDir dir;
  test::WriteFile(dir.File("plain-file"), "x");
  // A hive folder below a regular file can never be created, not even by root.
  const std::string folder = dir.File("plain-file/registry");
  test::ScopedEnv env("QUILLO_REGISTRY", folder.c_str());
  TLFRegistry reg;
  // OpenRoot fails, and every later call then behaves as if the key were missing.
  EXPECT_FALSE(reg.OpenRoot(RegistryRoot::kCurrentUser));
  EXPECT_FALSE(reg.ValueExists("DefaultDB"));
  EXPECT_EQ(reg.ReadString("DefaultDB"), "");
  EXPECT_FALSE(reg.WriteString("DefaultDB", "/x"));
}

TEST_F(RegistryTest, ADamagedHiveReadsAsEmptyAndIsKeptAsideOnWrite) {
  const std::string hive = RegistryStore::HivePath(RegistryRoot::kCurrentUser);
  // The cases are binary bytes, a value outside any section, an unterminated quoted name and a
  // file lacking its header line.
  const std::string damage[] = {
      std::string("\x00\x01garbage", 9), "; Quillo Sync registry hive\n\"orphan\"=\"value\"\n",
      "; Quillo Sync registry hive\n[SOFTWARE\\Brellco\\Larkfield4]\n\"unterminated=\"x\n",
      "[SOFTWARE\\Brellco\\Larkfield4]\n\"DefaultDB\"=\"/x\"\n",  // no header
  };
  for (const std::string& text : damage) {
    test::WriteFile(hive, text);
    TLFRegistry reg;
    EXPECT_TRUE(reg.OpenRoot(RegistryRoot::kCurrentUser));  // creates the key anew
    EXPECT_FALSE(reg.ValueExists("DefaultDB"));
    EXPECT_TRUE(reg.WriteString("DefaultDB", "/y"));
    EXPECT_EQ(reg.ReadString("DefaultDB"), "/y");
    // The damaged copy keeps the original bytes exactly.
    EXPECT_EQ(ReadWholeFile(hive + ".damaged").value_or(""), text);
    // Removed so the next case's check sees only its own copy.
    std::filesystem::remove(hive + ".damaged");
  }
}

TEST_F(RegistryTest, AnInterruptedWriteLeavesTheOldHiveReadable) {
  TLFRegistry reg;
  ASSERT_TRUE(reg.OpenRoot(RegistryRoot::kCurrentUser));
  ASSERT_TRUE(reg.WriteString("SyncBookName", "/books/old.lf4"));
  const std::string hive = RegistryStore::HivePath(RegistryRoot::kCurrentUser);
  // A writer that died between writing its temporary file and the rename
  // leaves a half-written temporary file beside the hive.
  test::WriteFile(hive + ".Ab12Cd", "; Quillo Sync registry hive\n[SOFTWARE\\Brel");
  TLFRegistry reader;
  ASSERT_TRUE(reader.OpenRoot(RegistryRoot::kCurrentUser));
  // The half-written temporary file beside the hive is ignored, and the last complete hive is
  // read.
  EXPECT_EQ(reader.ReadString("SyncBookName"), "/books/old.lf4");
  EXPECT_TRUE(reader.WriteString("SyncBookName", "/books/new.lf4"));
  // The earlier object sees the value written by the other one.
  EXPECT_EQ(reg.ReadString("SyncBookName"), "/books/new.lf4");
}

// The user hive goes under XDG_CONFIG_HOME, and the machine hive under /etc/xdg.
TEST(RegistryLocationTest, DefaultsToXdgFolders) {
  test::ScopedEnv no_override("QUILLO_REGISTRY", nullptr);
  test::ScopedEnv config("XDG_CONFIG_HOME", "/home/u/.config");
  EXPECT_EQ(RegistryStore::HivePath(RegistryRoot::kCurrentUser),
            "/home/u/.config/quillo-sync/HKEY_CURRENT_USER.reg");
  EXPECT_EQ(RegistryStore::HivePath(RegistryRoot::kLocalMachine),
            "/etc/xdg/quillo-sync/HKEY_LOCAL_MACHINE.reg");
}

}  // namespace
}  // namespace quillo
