/*
 * Proxy style that answers the dialog-button-icons hint with 0 and passes every other hint to the
 * wrapped style.
 */
#include "shell/shell_style.h"

namespace quillo {

TShellStyle::TShellStyle(QStyle* base) : QProxyStyle(base) {}

int TShellStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* return_data) const {
  if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
  return QProxyStyle::styleHint(hint, option, widget, return_data);
}

}  // namespace quillo
