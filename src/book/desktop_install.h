#pragma once

#include <string>

namespace quillo {

// The files of a desktop installation in folder `dir`.
struct DesktopInstallation {
  std::string dir;           // the installation folder, absolute, no trailing delimiter
  std::string workgroup;     // dir/Program/lf.mdw
  std::string ini;           // dir/Program/Larkfield.ini
  std::string public_db;     // dir/Data/lflink.mdb
  std::string default_book;  // dir/Data/我的家.lf4
  std::string backup_dir;    // dir/Backup
};

DesktopInstallation DesktopInstallationPaths(const std::string& dir);

// Lays out a desktop installation in `dir`: the workgroup file and the ini
// file in Program, the public database and a blank book linked to it in Data,
// an empty Backup folder; then records it in the registry store:
// "InstallDir" under the machine root, "LFProjectVersion" = "5.0",
// "DefaultDB" and "BackupPath" under the user root. Raises an exception with
// a message when a file of the layout already exists (nothing is changed
// then) or a step fails (the files made so far are removed).
DesktopInstallation InstallDesktop(const std::string& dir);

}  // namespace quillo
