/*
 * Makes zh_CN Qt's default locale, then puts only the C library's numeric category back to "C".
 */
#include "shell/interface_locale.h"

#include <QLocale>
#include <clocale>

namespace quillo {

void UseChineseInterfaceLocale() {
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace quillo
