#include "shell/wrap_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace quillo {
namespace {

// Lays `text` out in lines of `width` pixels, `pitch` pixels apart.
int LayOut(QTextLayout& layout, int width, int pitch) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const QFontMetrics metrics(layout.font());
  const qreal top = (pitch - metrics.height()) / 2.0;
  int lines = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, top + lines * pitch));
    ++lines;
  }
  layout.endLayout();
  return lines;
}

}  // namespace

TWrapLabel::TWrapLabel(const QString& text, const QColor& colour, int line_pitch, QWidget* parent)
    : QWidget(parent), text_(text), colour_(colour), line_pitch_(line_pitch) {}

void TWrapLabel::setText(const QString& text) {
  text_ = text;
  update();
}

int TWrapLabel::LineCount() const {
  QTextLayout layout(text_, font());
  return LayOut(layout, width(), line_pitch_);
}

void TWrapLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  p.setPen(colour_);
  QTextLayout layout(text_, font());
  LayOut(layout, width(), line_pitch_);
  layout.draw(&p, QPointF(0, 0));
}

}  // namespace quillo
