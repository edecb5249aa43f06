#pragma once

#include <string>

#include "platform/registry_store.h"

namespace quillo {

// The desktop program's registry key.
inline constexpr const char* kLarkfieldKey = "SOFTWARE\\Brellco\\Larkfield4";

// Access to the desktop program's registry key under one root at a time.
// Starts on HKEY_CURRENT_USER with no key open; when the key cannot be opened,
// every value counts as missing and writes fail.
class TLFRegistry {
 public:
  TLFRegistry() = default;
  ~TLFRegistry() { CloseKey(); }

  // Closes the open key, switches to `root`, creates the key when it does not
  // exist and opens it; true when it is open.
  bool OpenRoot(RegistryRoot root);
  void CloseKey() { open_ = false; }

  RegistryRoot Root() const { return root_; }
  bool KeyOpen() const { return open_; }

  bool ValueExists(const std::string& name) const;
  // Empty when missing.
  std::string ReadString(const std::string& name) const;
  bool WriteString(const std::string& name, const std::string& value);

 private:
  RegistryRoot root_ = RegistryRoot::kCurrentUser;
  bool open_ = false;
};

}  // namespace quillo
