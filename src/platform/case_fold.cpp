/*
 * Folds text to lower case for case-insensitive comparison. ASCII-only text is folded byte by
 * byte; other text goes through UTF-16 and towlower_l under a UTF-8 locale. SameText and
 * CompareText compare the folded forms byte by byte.
 */
#include "platform/case_fold.h"

#include <locale.h>
#include <wctype.h>

#include "platform/code_page.h"

namespace quillo {
namespace {

locale_t Utf8Locale() {
  // Created once; falls back to a copy of the global locale when C.UTF-8 is missing.
  static const locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return l != static_cast<locale_t>(nullptr) ? l : duplocale(LC_GLOBAL_LOCALE);
  }();
  return locale;
}

bool IsAscii(std::string_view s) {
  for (const char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string FoldCase(std::string_view utf8) {
  if (IsAscii(utf8)) {
    std::string out(utf8);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  // Each UTF-16 unit in the basic plane is folded on its own.
  std::u16string wide = Utf8ToUtf16(utf8);
  const locale_t locale = Utf8Locale();
  for (char16_t& unit : wide) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;  // astral letters stay as they are
    unit = static_cast<char16_t>(towlower_l(static_cast<wint_t>(unit), locale));
  }
  return Utf16ToUtf8(wide);
}

bool SameText(std::string_view a, std::string_view b) {
  return FoldCase(a) == FoldCase(b);
}

int CompareText(std::string_view a, std::string_view b) {
  const std::string fa = FoldCase(a);
  const std::string fb = FoldCase(b);
  // Orders by the folded UTF-8 bytes, not by a locale collation.
  return fa < fb ? -1 : (fa == fb ? 0 : 1);
}

}  // namespace quillo
