/*
 * Finds the program's folders from environment variables with fixed fallbacks, and wraps stat,
 * mkdir and std::filesystem for existence tests and folder creation. Folder paths come back
 * without trailing slashes. WorkingFolder and RuntimeFolder may create the folder they return.
 */
#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quillo {
namespace {

std::string HomeFolder() {
  std::string home = EnvironmentValue("HOME");
  // Without $HOME, the user folders fall under the temporary folder.
  return home.empty() ? TempFolder() : home;
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string ProgramFolder() {
  std::error_code ec;
  // /proc/self/exe is the Linux link to the running executable; when it cannot be read, the
  // current folder is used instead.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return WithoutTrailingSlash(std::filesystem::current_path(ec).string());
  return WithoutTrailingSlash(exe.parent_path().string());
}

std::string WorkingFolder() {
  const std::string home = EnvironmentValue("QUILLO_HOME");
  if (!home.empty()) {
    ForceDirectories(home);
    return WithoutTrailingSlash(home);
  }
  const std::string program = ProgramFolder();
  // access checks write permission for the real user id; a writable program folder is used as it
  // is, without creating anything.
  if (access(program.c_str(), W_OK) == 0) return program;
  std::string state = EnvironmentValue("XDG_STATE_HOME");
  if (state.empty()) state = HomeFolder() + "/.local/state";
  const std::string folder = WithoutTrailingSlash(state) + "/quillo-sync";
  ForceDirectories(folder);
  return folder;
}

std::string TempFolder() {
  const std::string tmp = EnvironmentValue("TMPDIR");
  return tmp.empty() ? std::string("/tmp") : WithoutTrailingSlash(tmp);
}

std::string RuntimeFolder() {
  const std::string runtime = EnvironmentValue("XDG_RUNTIME_DIR");
  if (!runtime.empty() && DirectoryExists(runtime)) return WithoutTrailingSlash(runtime);
  // The user id in the name keeps users apart. Failure of mkdir, for instance because the folder
  // exists, is not checked.
  const std::string folder = TempFolder() + "/quillo-runtime-" + std::to_string(getuid());
  mkdir(folder.c_str(), 0700);
  return folder;
}

std::string UserDataFolder() {
  const std::string data = EnvironmentValue("XDG_DATA_HOME");
  return data.empty() ? HomeFolder() + "/.local/share" : WithoutTrailingSlash(data);
}

std::string UserConfigFolder() {
  const std::string config = EnvironmentValue("XDG_CONFIG_HOME");
  return config.empty() ? HomeFolder() + "/.config" : WithoutTrailingSlash(config);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::string& path) {
  if (path.empty()) return false;
  // EEXIST counts as success only when the existing entry is a folder; a file of that name gives
  // false.
  return mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(path));
}

bool ForceDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // Errors are ignored and the answer comes from DirectoryExists, so a folder that already existed
  // gives true.
  std::filesystem::create_directories(path, ec);
  return DirectoryExists(path);
}

}  // namespace quillo
