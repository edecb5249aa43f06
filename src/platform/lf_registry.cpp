/*
 * Binds RegistryStore to the desktop program's key under one root. open_ gates every read and
 * write, and each call loads the hive afresh through RegistryStore.
 */
#include "platform/lf_registry.h"

namespace quillo {

bool TLFRegistry::OpenRoot(RegistryRoot root) {
  CloseKey();
  root_ = root;
  if (!RegistryStore::KeyExists(root_, kLarkfieldKey))
    RegistryStore::CreateKey(root_, kLarkfieldKey);
  // Checked again after CreateKey, so open_ is false when creating the key failed.
  open_ = RegistryStore::KeyExists(root_, kLarkfieldKey);
  return open_;
}

bool TLFRegistry::ValueExists(const std::string& name) const {
  return open_ && RegistryStore::ReadValue(root_, kLarkfieldKey, name).has_value();
}

std::string TLFRegistry::ReadString(const std::string& name) const {
  if (!open_) return {};
  return RegistryStore::ReadValue(root_, kLarkfieldKey, name).value_or(std::string());
}

bool TLFRegistry::WriteString(const std::string& name, const std::string& value) {
  return open_ && RegistryStore::WriteValue(root_, kLarkfieldKey, name, value);
}

}  // namespace quillo
