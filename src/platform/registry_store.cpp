/*
 * Keeps registry-like hives as text files, one per root: each key is a "[name]" line followed by
 * quoted "name"="value" lines. Keys and value names are found by their case-folded form, while the
 * first spelling seen is kept for writing. Every read loads and parses the whole file. Every
 * change goes through ChangeHive, which takes the lock, reloads, applies the change and writes the
 * file again. A file that fails to parse reads as empty and is moved aside on the next write.
 */
#include "platform/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "platform/case_fold.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace quillo {
namespace {

constexpr const char* kHeader = "; Quillo Sync registry hive";

std::string HiveFolder(RegistryRoot root) {
  const std::string folder = EnvironmentValue("QUILLO_REGISTRY");
  // $QUILLO_REGISTRY puts both roots in one folder; HivePath still gives them different file
  // names.
  if (!folder.empty()) return folder;
  if (root == RegistryRoot::kLocalMachine) return "/etc/xdg/quillo-sync";
  return UserConfigFolder() + "/quillo-sync";
}

// Escapes backslash, quote, line feed, carriage return and tab, so every value stays on one line
// and Unquote can read it back; the value C:\x is written as "C:\\x".
std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

// Reads a quoted text starting at `pos` (at the opening quote); advances `pos`
// past the closing quote.
std::optional<std::string> Unquote(const std::string& line, std::size_t& pos) {
  if (pos >= line.size() || line[pos] != '"') return std::nullopt;
  std::string out;
  for (++pos; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash at the end of the line, or one before any other letter, makes the line
    // unreadable.
    if (++pos >= line.size()) return std::nullopt;
    switch (line[pos]) {
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      default:
        return std::nullopt;
    }
  }
  // Reaching the end of the line without a closing quote is damage too.
  return std::nullopt;
}

// Key paths compare without letter case and without leading or trailing
// backslashes.
std::string FoldKey(const std::string& key) {
  std::size_t begin = 0;
  std::size_t end = key.size();
  while (begin < end && key[begin] == '\\') ++begin;
  while (end > begin && key[end - 1] == '\\') --end;
  return FoldCase(key.substr(begin, end - begin));
}

bool ValidKeyName(const std::string& key) {
  // A name made only of backslashes folds to empty, and a line break would split the "[name]" line
  // that Serialize writes.
  return !FoldKey(key).empty() && key.find_first_of("\r\n") == std::string::npos;
}

RegistryStore::Hive LoadHive(RegistryRoot root, bool* damaged = nullptr) {
  const auto text = ReadWholeFile(RegistryStore::HivePath(root));
  // A missing or unreadable file gives an empty hive and is not damage; only a file that fails
  // Parse sets *damaged.
  if (!text) return {};
  auto hive = RegistryStore::Parse(*text);
  if (damaged != nullptr) *damaged = !hive.has_value();
  return hive.value_or(RegistryStore::Hive{});
}

// Holds an exclusive lock on the hive's lock file while a write reads,
// changes and replaces the hive, so two writers never lose each other's values.
class HiveLock {
 public:
  explicit HiveLock(const std::string& hive_path) {
    // The lock is a blocking flock on a separate ".lock" file beside the hive; when that file
    // cannot be opened, the write goes ahead without a lock.
    fd_ = open((hive_path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~HiveLock() {
    if (fd_ >= 0) close(fd_);
  }
  HiveLock(const HiveLock&) = delete;
  HiveLock& operator=(const HiveLock&) = delete;

 private:
  int fd_ = -1;
};

template <typename Change>
bool ChangeHive(RegistryRoot root, Change change) {
  const std::string path = RegistryStore::HivePath(root);
  // The folder must exist before the lock file can be created in it.
  if (!ForceDirectories(HiveFolder(root))) return false;
  HiveLock lock(path);
  bool damaged = false;
  // The hive is loaded only after the lock is held, so the change applies to the latest file.
  RegistryStore::Hive hive = LoadHive(root, &damaged);
  // A change that returns false leaves the file untouched.
  if (!change(hive)) return false;
  // The unparsable file is kept as ".damaged" before the new hive, which started empty, replaces
  // it.
  if (damaged) std::rename(path.c_str(), (path + ".damaged").c_str());
  return WriteFileAtomically(path, RegistryStore::Serialize(hive));
}

}  // namespace

std::string RegistryStore::HivePath(RegistryRoot root) {
  return HiveFolder(root) + (root == RegistryRoot::kLocalMachine ? "/HKEY_LOCAL_MACHINE.reg"
                                                                 : "/HKEY_CURRENT_USER.reg");
}

bool RegistryStore::KeyExists(RegistryRoot root, const std::string& key) {
  return LoadHive(root).count(FoldKey(key)) > 0;
}

bool RegistryStore::CreateKey(RegistryRoot root, const std::string& key) {
  if (!ValidKeyName(key)) return false;
  // An existing key needs no write.
  if (KeyExists(root, key)) return true;
  return ChangeHive(root, [&key](Hive& hive) {
    auto& entry = hive[FoldKey(key)];
    // Another writer may have added the key between the check and the lock; its spelling is kept.
    if (entry.name.empty()) entry.name = key;
    return true;
  });
}

std::optional<std::string> RegistryStore::ReadValue(RegistryRoot root, const std::string& key,
                                                    const std::string& name) {
  const Hive hive = LoadHive(root);
  const auto k = hive.find(FoldKey(key));
  if (k == hive.end()) return std::nullopt;
  // Values are found by their folded name; the pair holds the stored spelling first and the value
  // second.
  const auto v = k->second.values.find(FoldCase(name));
  if (v == k->second.values.end()) return std::nullopt;
  return v->second.second;
}

bool RegistryStore::WriteValue(RegistryRoot root, const std::string& key, const std::string& name,
                               const std::string& value) {
  return ChangeHive(root, [&](Hive& hive) {
    const auto k = hive.find(FoldKey(key));
    // Writing to a key that does not exist fails without creating the key.
    if (k == hive.end()) return false;
    auto& slot = k->second.values[FoldCase(name)];
    // The first spelling of a value name is kept; a later write in another letter case replaces
    // only the value.
    if (slot.first.empty()) slot.first = name;
    slot.second = value;
    return true;
  });
}

bool RegistryStore::DeleteValue(RegistryRoot root, const std::string& key,
                                const std::string& name) {
  return ChangeHive(root, [&](Hive& hive) {
    const auto k = hive.find(FoldKey(key));
    // Gives false when the key or the value is missing, and the file is not rewritten then.
    return k != hive.end() && k->second.values.erase(FoldCase(name)) > 0;
  });
}

std::string RegistryStore::Serialize(const Hive& hive) {
  std::ostringstream out;
  out << kHeader << "\n";
  for (const auto& [folded, key] : hive) {
    // Keys and values are written under their kept spellings, not the folded forms used to find
    // them.
    out << "\n[" << key.name << "]\n";
    for (const auto& [folded_name, value] : key.values) {
      out << Quote(value.first) << "=" << Quote(value.second) << "\n";
    }
  }
  return out.str();
}

std::optional<RegistryStore::Hive> RegistryStore::Parse(const std::string& text) {
  Hive hive;
  Key* current = nullptr;
  std::istringstream in(text);
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    // Dropping a trailing carriage return lets files with CRLF line ends parse.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      // Only files that start with the header are hives: anything else is
      // damage, not an empty registry to be overwritten silently.
      if (line != kHeader) return std::nullopt;
      first = false;
      continue;
    }
    // After the header, blank lines and ';' comment lines are skipped.
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // At least one character must stand between the brackets, so "[]" is damage.
      if (line.size() < 3 || line.back() != ']') return std::nullopt;
      const std::string name = line.substr(1, line.size() - 2);
      if (!ValidKeyName(name)) return std::nullopt;
      // A repeated section, in any letter case, adds to the same key.
      current = &hive[FoldKey(name)];
      if (current->name.empty()) current->name = name;
      continue;
    }
    // A value line before any section is damage.
    if (current == nullptr) return std::nullopt;
    std::size_t pos = 0;
    auto name = Unquote(line, pos);
    // The name must be followed directly by '=', with no blanks around it.
    if (!name || pos >= line.size() || line[pos] != '=') return std::nullopt;
    ++pos;
    auto value = Unquote(line, pos);
    // Nothing may follow the closing quote of the value.
    if (!value || pos != line.size()) return std::nullopt;
    // A repeated value name replaces the earlier entry and takes the later spelling.
    current->values[FoldCase(*name)] = {*name, *value};
  }
  // An empty text reads no line and gives an empty hive.
  if (first && !text.empty()) return std::nullopt;
  return hive;
}

}  // namespace quillo
