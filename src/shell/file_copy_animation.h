#pragma once

#include <QTimer>
#include <QWidget>

namespace quillo {

// The busy picture of the main window: pages flying from one folder to
// another. Stopped, it shows the two folders alone.
class TFileCopyAnimation : public QWidget {
 public:
  explicit TFileCopyAnimation(QWidget* parent = nullptr);

  void Start();
  void Stop();
  bool Active() const { return timer_.isActive(); }

  // The frame shown; exposed so that a still picture of a running copy can be
  // drawn.
  int Frame() const { return frame_; }
  void SetFrame(int frame);

  static constexpr int kFrameCount = 16;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawFolder(QPainter& p, QRectF box) const;
  void DrawPage(QPainter& p, QPointF centre, qreal tilt) const;

  QTimer timer_;
  int frame_ = 0;
};

}  // namespace quillo
