#pragma once

#include <QProxyStyle>

namespace quillo {

// The application's style: the platform's own, except that dialog buttons
// ("确定", "取消", "打开") carry text only. Some desktops' themes put icons on
// them, which the program's dialogs were never drawn with.
class TShellStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // Wraps `base` (the application's default style when null) and owns it.
  explicit TShellStyle(QStyle* base = nullptr);

  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* return_data = nullptr) const override;
};

}  // namespace quillo
