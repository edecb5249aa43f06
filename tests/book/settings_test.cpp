// The process-wide settings: installation folder, derived paths, registry
// values and the workgroup credentials.

#include "book/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/path_helpers.h"
#include "platform/paths.h"
#include "platform/registry_store.h"
#include "support/temp_dir.h"

namespace quillo::test {
namespace {

// Each test points the registry store at an empty temporary folder through QUILLO_REGISTRY, so the
// values written with SetValue are the only ones TSettings reads. Members are built in declaration
// order, so hives_ exists before registry_ names its path.
class SettingsTest : public ::testing::Test {
 protected:
  // The ASSERT inside this void helper only returns from the helper, so the calling test goes on
  // after a failed write.
  void SetValue(RegistryRoot root, const std::string& name, const std::string& value) {
    RegistryStore::CreateKey(root, kLarkfieldKey);
    ASSERT_TRUE(RegistryStore::WriteValue(root, kLarkfieldKey, name, value));
  }

  TempDir hives_;
  ScopedEnv registry_{"QUILLO_REGISTRY", hives_.Path().c_str()};
  TempDir install_;
};

TEST_F(SettingsTest, PathsFromTheInstallFolder) {
  // InstallDir is given with a trailing slash and read back without it; the derived paths add
  // their own separators.
  SetValue(RegistryRoot::kLocalMachine, "InstallDir", install_.Path() + "/");
  TSettings s;
  EXPECT_EQ(s.InstallDir(), install_.Path());
  EXPECT_EQ(s.DataDir(), install_.Path() + "/Data/");
  EXPECT_EQ(s.DefaultDB(), install_.Path() + "/Data/我的家.lf4");
  EXPECT_EQ(s.WorkgroupFileName(), install_.Path() + "/Program/lf.mdw");
  EXPECT_EQ(s.IniFile().FileName, install_.Path() + "/Program/Larkfield.ini");
  EXPECT_EQ(s.BackupPath(), install_.Path() + "/Backup");
  // Asking for BackupPath creates the default folder when it is missing.
  EXPECT_TRUE(DirectoryExists(install_.Path() + "/Backup"));  // created
  EXPECT_EQ(s.WorkgroupPassword(), "qtz8vyn4");
  EXPECT_EQ(s.WorkgroupUserName(), "rt5klvoajwzane");
  EXPECT_TRUE(s.ADOAvailable());
  EXPECT_TRUE(s.JROAvailable());
}

TEST_F(SettingsTest, UserValuesWinWhenTheyHold) {
  SetValue(RegistryRoot::kLocalMachine, "InstallDir", install_.Path());
  TempDir backup;
  SetValue(RegistryRoot::kCurrentUser, "DefaultDB", "/books/mine.lf4");
  SetValue(RegistryRoot::kCurrentUser, "BackupPath", backup.Path());
  {
    TSettings s;
    EXPECT_EQ(s.DefaultDB(), "/books/mine.lf4");
    EXPECT_EQ(s.BackupPath(), backup.Path());
  }
  // A user BackupPath is used only while that folder exists; pointing it at a missing path makes
  // TSettings fall back to the install folder's Backup.
  SetValue(RegistryRoot::kCurrentUser, "BackupPath", install_.File("gone"));
  TSettings s;
  EXPECT_EQ(s.BackupPath(), install_.Path() + "/Backup");
}

TEST_F(SettingsTest, WithoutInstallDirTheProgramsParentFolder) {
  TempDir backup;
  SetValue(RegistryRoot::kCurrentUser, "BackupPath", backup.Path());
  TSettings s;
  EXPECT_EQ(s.InstallDir(), ExtractFileDir(ExpandLongPathName(ProgramFolder())));
}

TEST_F(SettingsTest, OwnsTheCurrentConnectionWhileItLives) {
  SetValue(RegistryRoot::kLocalMachine, "InstallDir", install_.Path());
  // TSettings installs its connection as the current one while alive and clears the global on
  // destruction; the saved pointer is restored so later tests see the earlier state.
  TDBConnect** saved = CurrentConnection();
  {
    TSettings s;
    EXPECT_EQ(CurrentConnectionValue(), s.Connect());
    ASSERT_NE(s.Connect(), nullptr);
  }
  EXPECT_EQ(CurrentConnection(), nullptr);  // no reference to a freed variable
  CurrentConnection() = saved;
}

TEST_F(SettingsTest, WorkgroupFileComesFromTheProcessWideSettings) {
  SetValue(RegistryRoot::kLocalMachine, "InstallDir", install_.Path());
  TSettings process;
  // While Settings() points at another TSettings, WorkgroupFileName follows that object's install
  // folder and ignores this instance's own; once reset to null, the instance uses its own folder.
  Settings() = &process;
  TSettings other;
  other.SetInstallDir("/elsewhere");
  EXPECT_EQ(other.WorkgroupFileName(), install_.Path() + "/Program/lf.mdw");
  Settings() = nullptr;
  EXPECT_EQ(other.WorkgroupFileName(), "/elsewhere/Program/lf.mdw");
}

}  // namespace
}  // namespace quillo::test
