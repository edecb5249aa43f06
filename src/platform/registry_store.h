#pragma once

#include <map>
#include <optional>
#include <string>

namespace quillo {

// The two registry roots the program uses.
enum class RegistryRoot { kLocalMachine, kCurrentUser };

// A small registry: one human-readable text file per root ("hive"), holding
// keys (backslash paths, letter case ignored) with string values.
//
// The hive folder is $QUILLO_REGISTRY when set; otherwise the machine hive
// lives in /etc/xdg/quillo-sync and the user hive in $XDG_CONFIG_HOME/quillo-sync.
// Every call reads the hive anew, so changes made by another process are seen.
// A write rewrites the whole hive atomically. A hive that is missing,
// unreadable or damaged reads as empty; before a damaged hive is replaced by a
// write, it is kept beside as "<hive>.damaged".
class RegistryStore {
 public:
  static std::string HivePath(RegistryRoot root);

  static bool KeyExists(RegistryRoot root, const std::string& key);
  // Creates the key (and nothing else); true when it exists afterwards.
  static bool CreateKey(RegistryRoot root, const std::string& key);

  static std::optional<std::string> ReadValue(RegistryRoot root, const std::string& key,
                                              const std::string& name);
  // False when the key does not exist or the hive cannot be written.
  static bool WriteValue(RegistryRoot root, const std::string& key, const std::string& name,
                         const std::string& value);
  static bool DeleteValue(RegistryRoot root, const std::string& key, const std::string& name);

  // The text form of a hive, and its reading; exposed for tests.
  struct Key {
    std::string name;  // as first written
    std::map<std::string, std::pair<std::string, std::string>>
        values;  // folded name -> (name, value)
  };
  using Hive = std::map<std::string, Key>;  // folded key path -> key
  static std::string Serialize(const Hive& hive);
  static std::optional<Hive> Parse(const std::string& text);
};

}  // namespace quillo
