#include "shell/shell_font.h"

#include <QFontDatabase>

namespace quillo {

QStringList ShellFontFamilies() {
  // SimSun first; then the CJK families Debian ships, in order of preference.
  // Only installed fallbacks are listed, so the first one present is the one
  // that draws the Chinese text when SimSun is absent.
  static const QStringList kFallbacks = {
      "NSimSun",
      "WenQuanYi Zen Hei",
      "Noto Sans CJK SC",
      "Noto Serif CJK SC",
      "Source Han Sans SC",
      "AR PL UMing CN",
      "WenQuanYi Micro Hei",
      "Droid Sans Fallback",
  };
  QStringList families{"SimSun"};
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : kFallbacks) {
    if (installed.contains(family, Qt::CaseInsensitive)) families << family;
  }
  return families;
}

QFont ShellFont() {
  QFont font;
  font.setFamilies(ShellFontFamilies());
  font.setPixelSize(12);
  return font;
}

}  // namespace quillo
