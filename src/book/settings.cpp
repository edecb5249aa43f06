/*
 * Builds the process-wide settings. The constructor creates the connection, registry and ini
 * objects and makes the owned connection current, then fills the install folder, ini path, default
 * book and backup folder from the registry through Load. Settings() hands out one static pointer
 * slot, which the destructor clears only while it still names this object. DataDir and
 * WorkgroupFileName are computed from FInstallDir on each call.
 */
#include "book/settings.h"

#include <sqlite3.h>

#include "platform/path_helpers.h"
#include "platform/paths.h"
#include "platform/text_helpers.h"

namespace quillo {

TSettings*& Settings() {
  static TSettings* settings = nullptr;
  return settings;
}

TSettings::TSettings() {
  connect_owner_ = std::make_unique<TDBConnect>();
  FConnect = connect_owner_.get();
  // The current connection holds the address of FConnect, not its value. The destructor can
  // therefore tell whether it still points here, and nulling FConnect is seen through it.
  CurrentConnection() = &FConnect;
  FRegistry = std::make_unique<TLFRegistry>();
  FIniFile = std::make_unique<TLFIniFile>();
  Load();
  // The engine is linked in; its compaction needs VACUUM INTO (SQLite 3.27).
  FADOAvailable = true;
  // sqlite3_libversion_number encodes major*1000000 + minor*1000 + patch, so 3.27.0 gives 3027000
  // and any 3.26.x falls below it.
  FJROAvailable = FADOAvailable && sqlite3_libversion_number() >= 3027000;
}

TSettings::~TSettings() {
  FRegistry.reset();
  if (CurrentConnection() == &FConnect) CurrentConnection() = nullptr;
  FConnect = nullptr;
  connect_owner_.reset();
  FIniFile.reset();
  if (Settings() == this) Settings() = nullptr;
}

void TSettings::Load() {
  FRegistry->OpenRoot(RegistryRoot::kLocalMachine);
  // The install folder is read from the machine-wide root and the default book from the per-user
  // root, which is why the root is switched between the reads.
  if (FRegistry->ValueExists("InstallDir")) {
    FInstallDir = ExcludeTrailingBackslash(FRegistry->ReadString("InstallDir"));
  } else {
    // The parent folder of this program's folder.
    const std::string program = ExpandLongPathName(ExcludeTrailingBackslash(ProgramFolder()));
    FInstallDir = program.empty() ? "" : ExcludeTrailingBackslash(ExtractFileDir(program));
  }
  FIniFile->FileName = FInstallDir + kPathDelimiter + "Program" + kPathDelimiter + "Larkfield.ini";
  FRegistry->OpenRoot(RegistryRoot::kCurrentUser);
  if (FRegistry->ValueExists("DefaultDB")) {
    FDefaultDB = FRegistry->ReadString("DefaultDB");
  } else {
    FDefaultDB = DataDir() + "我的家" + ".lf4";
  }
  const std::string backup =
      FRegistry->ValueExists("BackupPath") ? FRegistry->ReadString("BackupPath") : "";
  // A stored backup folder is used only when it exists now. Otherwise the Backup folder under the
  // install folder is used and created if missing.
  if (!backup.empty() && DirectoryExists(backup)) {
    FBackupPath = backup;
  } else {
    FBackupPath = FInstallDir + kPathDelimiter + "Backup";
    if (!DirectoryExists(FBackupPath)) CreateDir(FBackupPath);  // a failure is ignored
  }
}

void TSettings::SetInstallDir(const std::string& path) {
  if (FInstallDir != path) FInstallDir = path;
}

void TSettings::SetDefaultDB(const std::string& path) {
  if (FDefaultDB != path) FDefaultDB = path;
}

void TSettings::SetBackupPath(const std::string& path) {
  if (FBackupPath != path) FBackupPath = path;
}

std::string TSettings::DataDir() const {
  return IncludeTrailingBackslash(FInstallDir) + "Data" + kPathDelimiter;
}

std::string TSettings::WorkgroupFileName() const {
  const TSettings* owner = Settings() ? Settings() : this;
  return IncludeTrailingBackslash(owner->FInstallDir) + "Program" + kPathDelimiter + "lf.mdw";
}

std::string TSettings::WorkgroupPassword() const {
  return Base64Decode(kWorkgroupPasswordBase64);
}

std::string TSettings::WorkgroupUserName() const {
  return Base64Decode(kWorkgroupUserBase64);
}

}  // namespace quillo
