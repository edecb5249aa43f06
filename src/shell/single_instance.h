#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace quillo {

// Keeps a second copy of the program from starting. The first copy listens on
// a local socket named after the window title, in the user's runtime folder;
// a later start finds it there (and, on X11, also finds its window by the
// exact title), asks it to come to the front and ends without a message.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(const QString& title, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when another copy runs; that copy has then been asked to show itself.
  // Otherwise this copy starts listening and becomes the one others find.
  bool AnotherIsRunning();

  // Whether this copy listens for later starts.
  bool Listening() const { return server_.isListening(); }

  // The socket path for `title`.
  static QString ServerPath(const QString& title);

 signals:
  // A later start asked this copy to come to the front.
  void activationRequested();

 private:
  bool AskRunningCopyToShow();
  void Listen();

  QString title_;
  QLocalServer server_;
};

}  // namespace quillo
