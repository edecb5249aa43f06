/*
 * Loads a shared library with dlopen. A bare name is first looked for in the program's folder,
 * then in the installed library folder, and otherwise passed to the system loader. The returned
 * object owns the handle, and its destructor closes it.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>

#include "platform/paths.h"

namespace quillo {

std::string DynamicLibrary::InstalledLibraryFolder() {
  return QUILLO_INSTALLED_LIBRARY_FOLDER;
}

std::unique_ptr<DynamicLibrary> DynamicLibrary::Load(const std::string& name, std::string* error) {
  if (name.empty()) {
    if (error != nullptr) *error = "no library name";
    return nullptr;
  }
  std::string path = name;
  if (name.find('/') == std::string::npos) {
    for (const std::string& folder :
         {ProgramFolder(), ProgramFolder() + "/" + InstalledLibraryFolder()}) {
      const std::string local = folder + "/" + name;
      if (FileExists(local)) {
        path = local;
        break;
      }
    }
  }
  // RTLD_NOW resolves every symbol at load time, so a missing one fails here rather than at its
  // first call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    if (error != nullptr) {
      const char* why = dlerror();
      *error = why != nullptr ? why : "cannot load " + path;
    }
    return nullptr;
  }
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle, path));
}

DynamicLibrary::~DynamicLibrary() {
  // Pointers obtained from Symbol or Entry become invalid once the handle is closed.
  dlclose(handle_);
}

void* DynamicLibrary::Symbol(const std::string& name) const {
  return dlsym(handle_, name.c_str());
}

}  // namespace quillo
