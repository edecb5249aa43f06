/*
 * Sets the application-wide style, font, Qt's Chinese translation and the Chinese interface
 * locale, in that order, through their helpers.
 */
#include "shell/shell_appearance.h"

#include <QApplication>

#include "shell/interface_locale.h"
#include "shell/qt_translation.h"
#include "shell/shell_font.h"
#include "shell/shell_style.h"

namespace quillo {

void ApplyShellAppearance() {
  QApplication::setStyle(new TShellStyle);
  QApplication::setFont(ShellFont());
  InstallQtChineseTranslation();
  UseChineseInterfaceLocale();
}

}  // namespace quillo
