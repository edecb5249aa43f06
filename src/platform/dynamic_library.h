#pragma once

#include <memory>
#include <string>

namespace quillo {

// A shared library loaded at run time. A bare file name is looked for in the
// program's folder first, then in the program's private library folder of an
// installation (<prefix>/lib/quillo-sync beside <prefix>/bin), then where the
// system's loader looks; a name with a delimiter is loaded as given.
class DynamicLibrary {
 public:
  // The programs' private library folder of an installation, relative to the
  // program's folder: ../lib/<architecture>/quillo-sync.
  static std::string InstalledLibraryFolder();

  // Nothing when the library cannot be loaded; `error` then says why.
  static std::unique_ptr<DynamicLibrary> Load(const std::string& name,
                                              std::string* error = nullptr);
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // The address of an exported symbol, or nullptr.
  void* Symbol(const std::string& name) const;

  template <typename Function>
  Function* Entry(const std::string& name) const {
    return reinterpret_cast<Function*>(Symbol(name));
  }

  const std::string& Path() const { return path_; }

 private:
  DynamicLibrary(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  void* handle_;
  std::string path_;
};

}  // namespace quillo
