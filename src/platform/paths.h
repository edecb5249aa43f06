#pragma once

#include <string>

namespace quillo {

// The folder that holds the running executable, without a trailing delimiter.
std::string ProgramFolder();

// Where the program keeps its working files ("SyncData.tmp",
// "XMLConvert.txt", "SyncData.old", "SyncSent.marker"): $QUILLO_HOME when set, else the program's
// folder when it is writable, else $XDG_STATE_HOME/quillo-sync (created when missing). Without a
// trailing delimiter.
std::string WorkingFolder();

// The platform's folder for temporary files ($TMPDIR or /tmp), without a
// trailing delimiter.
std::string TempFolder();

// The user's runtime folder ($XDG_RUNTIME_DIR, else a private folder under the
// temporary folder), created when missing.
std::string RuntimeFolder();

// The user's data folder ($XDG_DATA_HOME, else ~/.local/share).
std::string UserDataFolder();

// The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
std::string UserConfigFolder();

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// Creates one folder level; false when it could not be created (an existing
// folder counts as success).
bool CreateDir(const std::string& path);

// Creates every missing level of `path`.
bool ForceDirectories(const std::string& path);

// The value of an environment variable, or empty when unset.
std::string EnvironmentValue(const char* name);

}  // namespace quillo
