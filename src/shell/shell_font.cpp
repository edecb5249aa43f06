#include "shell/shell_font.h"

#include <QFontDatabase>

namespace quillo {

QStringList ShellFontFamilies(const QStringList& installed) {
  // SimSun first; then the Song and Ming faces Debian ships (fonts-arphic-
  // uming, fonts-arphic-gbsn00lp, fonts-noto-cjk), then its other CJK faces.
  // Only installed fallbacks are listed, so the first one present is the one
  // that draws the text when SimSun is absent.
  static const QStringList kFallbacks = {
      "NSimSun",
      "AR PL UMing CN",
      "AR PL SungtiL GB",
      "Noto Serif CJK SC",
      "Source Han Serif SC",
      "AR PL UMing TW",
      "WenQuanYi Zen Hei",
      "Noto Sans CJK SC",
      "Source Han Sans SC",
      "WenQuanYi Micro Hei",
      "Droid Sans Fallback",
  };
  QStringList families{"SimSun"};
  for (const QString& family : kFallbacks) {
    if (installed.contains(family, Qt::CaseInsensitive)) families << family;
  }
  return families;
}

QStringList ShellFontFamilies() {
  return ShellFontFamilies(QFontDatabase::families());
}

QFont ShellFont() {
  QFont font;
  font.setFamilies(ShellFontFamilies());
  font.setPixelSize(12);
  return font;
}

}  // namespace quillo
