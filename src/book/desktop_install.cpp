/*
 * Derives the file layout of a desktop installation from a folder and then creates it.
 * InstallDesktop first refuses when any target file already exists and makes the folders. It then
 * creates the workgroup file, the ini text, the public database and a blank book, links the public
 * tables into that book, and records the paths and version in the machine and user roots of the
 * registry store. When any step throws, it deletes the files it created and rethrows; the folders
 * stay.
 */
#include "book/desktop_install.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "book/book_files.h"
#include "book/book_version.h"
#include "platform/file_io.h"
#include "platform/lf_registry.h"
#include "platform/path_helpers.h"
#include "platform/paths.h"

namespace quillo {
namespace {

constexpr const char* kIniText =
    "[Larkfield]\r\n"
    "AutoBackup=1\r\n"
    "BackupDays=7\r\n"
    "ShowTips=1\r\n"
    "ConfirmDelete=1\r\n"
    "DateFormat=yyyy-mm-dd\r\n";

}  // namespace

// When std::filesystem::absolute fails, the error code is set and the given text is used as it
// stands; the trailing delimiter is then trimmed so that appending "/Program" yields a single
// separator.
DesktopInstallation DesktopInstallationPaths(const std::string& dir) {
  std::error_code error;
  std::string root = std::filesystem::absolute(dir, error).lexically_normal().string();
  if (error) root = dir;
  root = ExcludeTrailingBackslash(root);
  DesktopInstallation paths;
  paths.dir = root;
  paths.workgroup = root + "/Program/lf.mdw";
  paths.ini = root + "/Program/Larkfield.ini";
  paths.public_db = root + "/Data/lflink.mdb";
  paths.default_book = root + "/Data/我的家.lf4";
  paths.backup_dir = root + "/Backup";
  return paths;
}

DesktopInstallation InstallDesktop(const std::string& dir) {
  const DesktopInstallation paths = DesktopInstallationPaths(dir);
  // Every file is checked before anything is written, so an existing layout is never partly
  // overwritten.
  for (const std::string& file :
       {paths.workgroup, paths.ini, paths.public_db, paths.default_book}) {
    if (FileExists(file)) throw std::runtime_error("文件已存在：" + file);
  }
  if (!ForceDirectories(paths.dir + "/Program") || !ForceDirectories(paths.dir + "/Data") ||
      !ForceDirectories(paths.backup_dir)) {
    throw std::runtime_error("无法建立安装目录：" + paths.dir);
  }
  // A file enters `made` only after its creation succeeded, so the rollback below deletes nothing
  // that this call did not write.
  std::vector<std::string> made;
  try {
    CreateWorkgroupFile(paths.workgroup);
    made.push_back(paths.workgroup);
    if (!WriteFileAtomically(paths.ini, kIniText)) {
      throw std::runtime_error("无法写入文件：" + paths.ini);
    }
    made.push_back(paths.ini);
    CreatePublicDatabaseFile(paths.public_db);
    made.push_back(paths.public_db);
    CreateBookFile(paths.default_book, kCurrentBookVersion);
    made.push_back(paths.default_book);
    {
      // The book and the public database must both exist before linking; the scope closes the
      // connection before the registry step.
      TDBConnect connect;
      connect.OpenConnectionString(PlainConnectionString(paths.default_book));
      LinkPublicTables(connect, paths.public_db);
      connect.Close();
    }
    TLFRegistry registry;
    // The && chain stops at the first failure, so a failed machine-root write skips the user-root
    // writes; the message names the user hive either way.
    bool written = registry.OpenRoot(RegistryRoot::kLocalMachine) &&
                   registry.WriteString("InstallDir", paths.dir);
    written = written && registry.OpenRoot(RegistryRoot::kCurrentUser) &&
              registry.WriteString("LFProjectVersion", kCurrentBookVersion) &&
              registry.WriteString("DefaultDB", paths.default_book) &&
              registry.WriteString("BackupPath", paths.backup_dir);
    if (!written)
      throw std::runtime_error("无法写入注册表：" +
                               RegistryStore::HivePath(RegistryRoot::kCurrentUser));
  } catch (...) {
    // Removal errors are swallowed into `ignored`, so the exception that started the rollback is
    // the one rethrown.
    std::error_code ignored;
    for (const std::string& file : made) std::filesystem::remove(file, ignored);
    throw;
  }
  return paths;
}

}  // namespace quillo
