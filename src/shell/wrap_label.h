#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace quillo {

// A word-wrapped label with a fixed line pitch, so that long Chinese texts
// fit the fixed window whatever leading the fallback font brings.
class TWrapLabel : public QWidget {
 public:
  TWrapLabel(const QString& text, const QColor& colour, int line_pitch, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  const QColor& colour() const { return colour_; }

  // Lines needed at the current width.
  int LineCount() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QColor colour_;
  int line_pitch_;
};

}  // namespace quillo
