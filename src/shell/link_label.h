#pragma once

#include <QLabel>

namespace quillo {

// A label drawn as a link (blue, underlined, hand cursor) that reports a
// left click.
class TLinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TLinkLabel(const QString& text, QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace quillo
