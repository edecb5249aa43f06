/*
 * Decides whether major version 5 of the desktop program is installed, by reading values of its
 * registry key through TLFRegistry and turning the version text into a number with VersionNumber.
 */
#include "platform/install_check.h"

#include <charconv>
#include <cmath>

#include "platform/lf_registry.h"

namespace quillo {

double VersionNumber(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return 0;
  const std::size_t last = text.find_last_not_of(" \t");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
  // The number must use up the whole trimmed text: "5.2 " gives 5.2, while "5.2a" or "inf" gives
  // 0.
  if (error != std::errc() || stop != end || !std::isfinite(value)) return 0;
  return value;
}

bool DesktopProgramInstalled() {
  TLFRegistry registry;
  // OpenRoot creates the key when it is missing, so this check can write to the machine hive.
  registry.OpenRoot(RegistryRoot::kLocalMachine);
  if (!registry.ValueExists("InstallDir")) return false;
  registry.OpenRoot(RegistryRoot::kCurrentUser);
  const std::string version =
      registry.ValueExists("LFProjectVersion") ? registry.ReadString("LFProjectVersion") : "0";
  const double number = VersionNumber(version);
  // Minor versions pass: "5.9" is accepted, while "6" and the fallback "0" fail.
  return number >= 5.0 && number < 6.0;
}

}  // namespace quillo
