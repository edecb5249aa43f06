/*
 * Paints the program's icon and the corner picture with QPainter onto transparent pixmaps; both
 * use ArrowHead, which fills one triangle. The icon is drawn in a 32-unit space scaled to the
 * requested size, while the corner picture is drawn at its fixed 72 by 44 pixels.
 */
#include "shell/shell_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace quillo {
namespace {

// An arrow head at `tip` pointing along `direction` (a unit-length vector).
void ArrowHead(QPainter& p, QPointF tip, QPointF direction, qreal size) {
  // The normal is the direction turned by 90 degrees: (1, 0) gives (0, 1).
  const QPointF normal(-direction.y(), direction.x());
  QPolygonF head;
  // Tip plus two corners one size back and 0.6 size to each side: with tip (50, 14), direction (1,
  // 0) and size 4, the corners are (46, 16.4) and (46, 11.6).
  head << tip << tip - direction * size + normal * size * 0.6
       << tip - direction * size - normal * size * 0.6;
  p.drawPolygon(head);
}

}  // namespace

QPixmap AppIconPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Maps the 32-unit drawing onto the pixmap: for size 16 every coordinate and pen width is
  // halved.
  p.scale(size / 32.0, size / 32.0);

  // The ledger page.
  p.setPen(QPen(QColor(40, 70, 140), 1));
  p.setBrush(QColor(250, 250, 240));
  // The half-pixel offsets put the 1-unit pen on whole pixel rows, so edges stay sharp at scale 1.
  p.drawRoundedRect(QRectF(6.5, 3.5, 19, 25), 2, 2);
  p.setPen(QPen(QColor(160, 170, 190), 1));
  // Draws four ruled lines, at y 9, 13, 17 and 21, since 25 is past the limit.
  for (int y = 9; y <= 23; y += 4) p.drawLine(QPointF(9, y + 0.5), QPointF(23, y + 0.5));

  // Two arrows: green to the right on top, orange to the left below.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(30, 150, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
  QPainterPath upper;
  upper.moveTo(4, 14);
  upper.cubicTo(8, 4, 22, 4, 26, 11);
  p.drawPath(upper);
  // The fill brush is set only after the curve is drawn, and the pen is removed, so the curve
  // stays unfilled and the head has no outline.
  p.setBrush(QColor(30, 150, 60));
  p.setPen(Qt::NoPen);
  // (0.45, 0.89) is close to unit length and points down and right, continuing the curve past its
  // end at (26, 11).
  ArrowHead(p, QPointF(28, 15), QPointF(0.45, 0.89), 5);

  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(230, 120, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
  QPainterPath lower;
  lower.moveTo(28, 19);
  lower.cubicTo(24, 28, 10, 28, 6, 21);
  p.drawPath(lower);
  p.setBrush(QColor(230, 120, 20));
  p.setPen(Qt::NoPen);
  // The mirror of the upper head: it points up and left past the lower curve's end at (6, 21).
  ArrowHead(p, QPointF(4, 17), QPointF(-0.45, -0.89), 5);
  return pixmap;
}

QPixmap CornerPicture() {
  QPixmap pixmap(72, 44);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);

  // The desktop screen on its stand.
  p.setPen(QPen(QColor(70, 80, 100), 1));
  p.setBrush(QColor(225, 230, 240));
  p.drawRoundedRect(QRectF(1.5, 4.5, 34, 25), 2, 2);
  p.setBrush(QColor(110, 160, 220));
  p.drawRect(QRectF(4.5, 7.5, 28, 19));
  p.setBrush(QColor(200, 205, 215));
  p.drawRect(QRectF(14.5, 29.5, 8, 5));
  p.drawRoundedRect(QRectF(8.5, 34.5, 20, 4), 1, 1);

  // The handheld.
  p.setBrush(QColor(60, 65, 80));
  p.drawRoundedRect(QRectF(52.5, 6.5, 17, 32), 3, 3);
  p.setBrush(QColor(150, 200, 150));
  p.drawRect(QRectF(55.5, 10.5, 11, 15));
  p.setBrush(QColor(180, 185, 195));
  p.drawEllipse(QPointF(61, 32), 2.5, 2.5);

  // The sync arrows between them.
  p.setPen(QPen(QColor(30, 150, 60), 2));
  p.drawLine(QPointF(38, 14), QPointF(47, 14));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 150, 60));
  // The head's base lies at x 46, which overlaps the line ending at 47, so no gap shows between
  // line and head.
  ArrowHead(p, QPointF(50, 14), QPointF(1, 0), 4);
  p.setPen(QPen(QColor(230, 120, 20), 2));
  p.drawLine(QPointF(41, 24), QPointF(50, 24));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(230, 120, 20));
  // The orange line runs from 41 to 50, and the head points left with its base at x 42 over the
  // line's start.
  ArrowHead(p, QPointF(38, 24), QPointF(-1, 0), 4);
  return pixmap;
}

}  // namespace quillo
