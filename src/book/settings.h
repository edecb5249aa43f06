#pragma once

#include <memory>
#include <string>

#include "book/db_connect.h"
#include "platform/lf_ini_file.h"
#include "platform/lf_registry.h"

namespace quillo {

// The stored forms of the workgroup credentials of the book connection.
inline constexpr const char* kWorkgroupPasswordBase64 = "cXR6OHZ5bjQ=";
inline constexpr const char* kWorkgroupUserBase64 = "cnQ1a2x2b2Fqd3phbmU=";

// The process-wide settings: where the desktop program is installed, its
// current book, its backup folder and the workgroup file of its books. It owns
// a connection of its own, which is the current connection from its creation
// until the sync engine makes its own current.
class TSettings {
 public:
  // Creates FConnect and makes it current, creates the registry and ini
  // objects, loads, and checks whether the engine and its compaction are
  // available.
  TSettings();
  // Frees FRegistry, FConnect and FIniFile in this order; a current
  // connection reference that points at FConnect is cleared.
  ~TSettings();
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;

  void Load();

  const std::string& DefaultDB() const { return FDefaultDB; }
  const std::string& BackupPath() const { return FBackupPath; }
  const std::string& InstallDir() const { return FInstallDir; }
  bool ADOAvailable() const { return FADOAvailable; }
  bool JROAvailable() const { return FJROAvailable; }
  TDBConnect* Connect() const { return FConnect; }
  TLFIniFile& IniFile() const { return *FIniFile; }
  TLFRegistry& Registry() const { return *FRegistry; }

  void SetInstallDir(const std::string& path);
  void SetDefaultDB(const std::string& path);
  void SetBackupPath(const std::string& path);

  // Install folder + "/Data/".
  std::string DataDir() const;
  // The process-wide settings' install folder + "/Program/lf.mdw" (this
  // object's own when no process-wide settings object is set).
  std::string WorkgroupFileName() const;
  std::string WorkgroupPassword() const;
  std::string WorkgroupUserName() const;

 private:
  std::string FDefaultDB;
  std::string FBackupPath;
  std::string FInstallDir;
  bool FADOAvailable = false;
  bool FJROAvailable = false;
  std::unique_ptr<TLFIniFile> FIniFile;
  std::unique_ptr<TLFRegistry> FRegistry;
  std::unique_ptr<TDBConnect> connect_owner_;
  TDBConnect* FConnect = nullptr;  // the variable CurrentConnection points at
};

// The process-wide settings object; nullptr when none exists. Its creator
// (the main window, a tool) sets and clears it.
TSettings*& Settings();

}  // namespace quillo
