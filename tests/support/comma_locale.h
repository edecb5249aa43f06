#pragma once

#include <string>

#include "support/temp_dir.h"

namespace quillo::test {

// Switches the process to a locale whose decimal separator is a comma
// (de_DE.UTF-8) for the life of the object, as a windowed program under such
// a user's settings runs, then back to the locale before. When the system has
// no such locale compiled, it is compiled into a temporary folder with
// localedef (the locale sources come with Debian's "locales" package).
class CommaLocale {
 public:
  CommaLocale();
  ~CommaLocale();
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  // Whether the comma locale is in force; when not, why.
  bool Active() const { return active_; }
  const std::string& Problem() const { return problem_; }

 private:
  TempDir dir_;
  std::string previous_;
  std::string problem_;
  bool active_ = false;
};

}  // namespace quillo::test
