/*
 * Draws two folders and, while the timer runs or a nonzero frame is set, a page flying along an
 * arc between them. The timer moves frame_ on by one every kFrameMs and wraps at kFrameCount.
 * SetFrame stores the frame and schedules a repaint. paintEvent works out the page's position and
 * tilt from frame_ alone. Stop goes back to frame 0, and with the timer idle that state hides the
 * page.
 */
#include "shell/file_copy_animation.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace quillo {
namespace {

constexpr int kFrameMs = 80;
constexpr QSizeF kFolderSize(44, 34);
constexpr QSizeF kPageSize(18, 22);

}  // namespace

TFileCopyAnimation::TFileCopyAnimation(QWidget* parent) : QWidget(parent) {
  timer_.setInterval(kFrameMs);
  // After frame kFrameCount - 1 the count wraps to 0, so the flight starts again at the source
  // folder.
  connect(&timer_, &QTimer::timeout, this, [this] { SetFrame((frame_ + 1) % kFrameCount); });
}

void TFileCopyAnimation::Start() {
  // The guard matters because starting a running QTimer restarts its interval, which would delay
  // the next frame.
  if (!timer_.isActive()) timer_.start();
}

void TFileCopyAnimation::Stop() {
  timer_.stop();
  // paintEvent treats frame 0 with a stopped timer as idle, so the page disappears and only the
  // folders remain.
  SetFrame(0);
}

void TFileCopyAnimation::SetFrame(int frame) {
  frame_ = frame;
  update();
}

void TFileCopyAnimation::DrawFolder(QPainter& p, QRectF box) const {
  p.setPen(QPen(QColor(150, 115, 20), 1));
  p.setBrush(QColor(240, 200, 80));
  QPainterPath back;
  back.moveTo(box.left(), box.top() + 5);
  back.lineTo(box.left() + 3, box.top());
  back.lineTo(box.left() + 16, box.top());
  back.lineTo(box.left() + 19, box.top() + 5);
  back.lineTo(box.right(), box.top() + 5);
  back.lineTo(box.right(), box.bottom());
  back.lineTo(box.left(), box.bottom());
  back.closeSubpath();
  p.drawPath(back);
  p.setBrush(QColor(250, 220, 120));
  QPolygonF front;
  front << QPointF(box.left(), box.bottom()) << QPointF(box.left() + 4, box.top() + 11)
        << QPointF(box.right() + 4, box.top() + 11) << QPointF(box.right(), box.bottom());
  p.drawPolygon(front);
}

void TFileCopyAnimation::DrawPage(QPainter& p, QPointF centre, qreal tilt) const {
  p.save();
  p.translate(centre);
  p.rotate(tilt);
  const QRectF page(-kPageSize.width() / 2, -kPageSize.height() / 2, kPageSize.width(),
                    kPageSize.height());
  p.setPen(QPen(QColor(90, 90, 110), 1));
  p.setBrush(Qt::white);
  p.drawRect(page);
  p.setPen(QPen(QColor(120, 150, 210), 1));
  for (int line = 0; line < 4; ++line) {
    const qreal y = page.top() + 5 + line * 4;
    p.drawLine(QPointF(page.left() + 3, y), QPointF(page.right() - 3, y));
  }
  p.restore();
}

void TFileCopyAnimation::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Both folders sit 6 pixels above the bottom edge. The source is 10 pixels from the left and the
  // target 14 from the right.
  const qreal folder_top = height() - kFolderSize.height() - 6;
  const QRectF source(QPointF(10, folder_top), kFolderSize);
  const QRectF target(QPointF(width() - kFolderSize.width() - 14, folder_top), kFolderSize);
  DrawFolder(p, source);
  DrawFolder(p, target);
  // A nonzero frame set through SetFrame still draws the page with the timer stopped, which is how
  // a still picture of a run is made.
  if (!timer_.isActive() && frame_ == 0) return;

  // The page rises out of the source folder, flies in an arc and drops into
  // the target folder, turning a little on the way.
  const qreal t = static_cast<qreal>(frame_) / (kFrameCount - 1);
  const QPointF from(source.center().x(), folder_top + 8);
  const QPointF to(target.center().x(), folder_top + 8);
  // Example with kFrameCount 16: frame 8 gives t = 8/15 ≈ 0.53, close to the peak of the sine at t
  // = 0.5. There the page is lifted by folder_top - 2, so its centre rises from folder_top + 8 to
  // y = 10.
  const qreal arc = std::sin(t * M_PI) * (folder_top - 2);
  const QPointF centre(from.x() + (to.x() - from.x()) * t, from.y() - arc);
  // The tilt runs linearly from -20 degrees at frame 0 to +20 degrees at the last frame.
  DrawPage(p, centre, -20 + 40 * t);
}

}  // namespace quillo
