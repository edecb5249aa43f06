/*
 * Switches LC_ALL to a comma locale, compiling it with localedef into the temporary folder when
 * the system lacks it, and records in problem_ why it is not active.
 */
#include "support/comma_locale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quillo::test {
namespace {

constexpr const char* kLocale = "de_DE.UTF-8";

// Prints 2.5 under the current locale: a comma locale gives "2,5".
bool DecimalComma() {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 2.5);
  return std::strcmp(text, "2,5") == 0;
}

}  // namespace

CommaLocale::CommaLocale() {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied into a string because the next setlocale call may overwrite the text it returned.
  previous_ = previous != nullptr ? previous : "C";
  if (std::setlocale(LC_ALL, kLocale) == nullptr) {
    // glibc reads LOCPATH at every setlocale call.
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + dir_.File(kLocale) + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      problem_ = "localedef could not compile de_DE.UTF-8 (is the locales package installed?)";
      return;
    }
    setenv("LOCPATH", dir_.Path().c_str(), 1);
    const bool set = std::setlocale(LC_ALL, kLocale) != nullptr;
    unsetenv("LOCPATH");
    if (!set) {
      problem_ = "the compiled de_DE.UTF-8 locale could not be set";
      return;
    }
  }
  active_ = DecimalComma();
  if (!active_) problem_ = "de_DE.UTF-8 does not write a decimal comma";
}

CommaLocale::~CommaLocale() {
  std::setlocale(LC_ALL, previous_.c_str());
}

}  // namespace quillo::test
