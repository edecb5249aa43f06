/*
 * Turns structure version texts into comparable whole numbers and lists the versions the upgrade
 * chain knows. The number text is checked by hand before conversion, so only plain decimals pass.
 */
#include "book/book_version.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/number_text.h"

namespace quillo {

int BookVersionNumber(const std::string& version) {
  std::size_t begin = 0;
  std::size_t end = version.size();
  while (begin < end && static_cast<unsigned char>(version[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(version[end - 1]) <= ' ') --end;
  // Every character up to and including space is trimmed from both ends, tabs and line breaks
  // among them.
  const std::string text = version.substr(begin, end - begin);
  // Only plain decimal numbers count; strtod alone would also take "inf",
  // hexadecimal and "1e3".
  bool digits = false;
  bool point = false;
  // A sign may only come first, and there may be at most one point. "+4.1" passes, while "4.1.2"
  // and "4-1" throw, and "." or "-" throw for lack of a digit.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else if ((c == '-' || c == '+') && i == 0) {
    } else {
      throw std::invalid_argument("'" + version + "' is not a valid floating point value");
    }
  }
  if (!digits) throw std::invalid_argument("'" + version + "' is not a valid floating point value");
  const double value = TextToNumber(text) * 10000.0;
  // The bound keeps the rounded value within int. "4.06" gives 40600, while "300000" (3e9) throws.
  if (!std::isfinite(value) || std::fabs(value) > 2.0e9) {
    throw std::invalid_argument("'" + version + "' is not a valid floating point value");
  }
  // nearbyint rounds ties to even under the default rounding mode.
  return static_cast<int>(std::nearbyint(value));
}

const std::vector<std::string>& KnownBookVersions() {
  static const std::vector<std::string> versions = {"4.0", "4.03", "4.04", "4.06", "4.1",
                                                    "4.2", "4.3",  "4.4",  "4.5",  "4.6",
                                                    "4.7", "4.8",  "4.9",  "5.0"};
  return versions;
}

bool IsKnownBookVersion(const std::string& version) {
  const auto& all = KnownBookVersions();
  // An exact text match: "4.10" has the number of "4.1" but is not a known version.
  return std::find(all.begin(), all.end(), version) != all.end();
}

}  // namespace quillo
