/*
 * Splits and joins paths on kPathDelimiter, and rebuilds a path by walking up its folders and
 * looking up each name in its folder's listing.
 */
#include "platform/path_helpers.h"

#include <dirent.h>

#include "platform/paths.h"

namespace quillo {
namespace {

// The entry named `name` as the folder `dir` lists it, or empty when the
// folder has no such entry.
std::string ListedName(const std::string& dir, const std::string& name) {
  // An empty folder part means the name is relative to the current folder.
  DIR* handle = opendir(dir.empty() ? "." : dir.c_str());
  if (handle == nullptr) return {};
  std::string found;
  while (const dirent* entry = readdir(handle)) {
    // The comparison is exact, so a name that differs only in letter case is not found.
    if (name == entry->d_name) {
      found = entry->d_name;
      break;
    }
  }
  closedir(handle);
  return found;
}

}  // namespace

std::string IncludeTrailingBackslash(const std::string& path) {
  // An empty path stays empty, since appending a delimiter would turn it into the root.
  if (path.empty() || path.back() == kPathDelimiter) return path;
  return path + kPathDelimiter;
}

std::string ExcludeTrailingBackslash(const std::string& path) {
  if (!path.empty() && path.back() == kPathDelimiter) return path.substr(0, path.size() - 1);
  return path;
}

std::string ExtractFileDir(const std::string& path) {
  const std::size_t slash = path.rfind(kPathDelimiter);
  if (slash == std::string::npos) return {};
  // A file directly under the root keeps the root: "/x" gives "/".
  if (slash == 0) return std::string(1, kPathDelimiter);
  return path.substr(0, slash);
}

std::string ExtractFileName(const std::string& path) {
  const std::size_t slash = path.rfind(kPathDelimiter);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExpandLongPathName(const std::string& path) {
  const std::string name = ExtractFileName(path);
  // A path ending in a delimiter, or in "." or "..", comes back unchanged.
  if (name.empty() || name == "." || name == "..") return path;
  const std::string dir = ExtractFileDir(path);
  const std::string listed = ListedName(dir, name);
  if (listed.empty()) return path;
  if (dir.empty()) return listed;
  if (dir.back() == kPathDelimiter) return dir + listed;
  // Recurses upward until the folder is the root: "/home/a/b.txt" looks for "b.txt" in "/home/a",
  // then "a" in "/home", then "home" in "/". A missing entry at any level returns that level's
  // path unchanged.
  return ExpandLongPathName(dir) + kPathDelimiter + listed;
}

std::string GetTempDirectory() {
  return IncludeTrailingBackslash(TempFolder());
}

}  // namespace quillo
