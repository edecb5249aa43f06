#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFontMetrics;

namespace quillo {

// `text` broken into lines of at most `width` pixels the way the windows were
// laid out for: a line may end between any two Chinese characters or
// punctuation marks, while a Latin word or number stays whole. (Qt's own
// breaking keeps an opening quote with the next character and a closing
// one or a full stop with the previous, which costs the fixed labels a line.)
// A single unit wider than `width` gets a line of its own.
QStringList WrapLines(const QString& text, const QFontMetrics& metrics, int width);

// A word-wrapped label with a fixed line pitch, so that long Chinese texts
// fit the fixed window whatever leading the fallback font brings.
class TWrapLabel : public QWidget {
 public:
  TWrapLabel(const QString& text, const QColor& colour, int line_pitch, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  const QColor& colour() const { return colour_; }

  // The lines at the current width, and how many there are.
  QStringList Lines() const;
  int LineCount() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QColor colour_;
  int line_pitch_;
};

}  // namespace quillo
