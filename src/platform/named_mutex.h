#pragma once

#include <string>

namespace quillo {

// A named object that other programs can see while this one runs: a shared
// lock held on a file of that name in the user's runtime folder. Creating it
// never waits and never fails visibly; several holders may coexist.
class NamedMutex {
 public:
  explicit NamedMutex(const std::string& name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  bool Held() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

  // Whether any process holds the named object now.
  static bool Exists(const std::string& name);

 private:
  std::string path_;
  int fd_ = -1;
};

// The program's own mutex, "Larkfield4AppMutex", created at program start and
// closed at program end.
inline constexpr const char* kAppMutexName = "Larkfield4AppMutex";
void CreateAppMutex();
void CloseAppMutex();

}  // namespace quillo
