#include "shell/wrap_label.h"

#include <QFontMetrics>
#include <QPainter>

namespace quillo {
namespace {

// The pieces a line may not be broken inside: a run of printable ASCII (a
// Latin word or number, with its punctuation), or any other single character.
QStringList BreakUnits(const QString& text) {
  QStringList units;
  for (qsizetype i = 0; i < text.size();) {
    qsizetype end = i + 1;
    const auto latin = [&text](qsizetype at) {
      return text[at].unicode() > 0x20 && text[at].unicode() < 0x7F;
    };
    if (latin(i)) {
      while (end < text.size() && latin(end)) ++end;
    } else if (text[i].isHighSurrogate() && end < text.size()) {
      ++end;
    }
    units << text.mid(i, end - i);
    i = end;
  }
  return units;
}

}  // namespace

QStringList WrapLines(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList lines;
  QString line;
  int used = 0;
  for (const QString& unit : BreakUnits(text)) {
    const int advance = metrics.horizontalAdvance(unit);
    if (used + advance > width && !line.isEmpty()) {
      lines << line;
      line.clear();
      used = 0;
      if (unit == " ") continue;  // a break swallows the space it replaces
    }
    line += unit;
    used += advance;
  }
  if (!line.isEmpty()) lines << line;
  return lines;
}

TWrapLabel::TWrapLabel(const QString& text, const QColor& colour, int line_pitch, QWidget* parent)
    : QWidget(parent), text_(text), colour_(colour), line_pitch_(line_pitch) {}

void TWrapLabel::setText(const QString& text) {
  text_ = text;
  update();
}

QStringList TWrapLabel::Lines() const {
  return WrapLines(text_, QFontMetrics(font()), width());
}

int TWrapLabel::LineCount() const {
  return static_cast<int>(Lines().size());
}

void TWrapLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  p.setPen(colour_);
  const QFontMetrics metrics(font());
  // Each line centred in its pitch, whatever the font's own leading.
  const int top = (line_pitch_ - metrics.height()) / 2 + metrics.ascent();
  int y = top;
  for (const QString& line : Lines()) {
    p.drawText(0, y, line);
    y += line_pitch_;
  }
}

}  // namespace quillo
