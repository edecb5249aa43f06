#include "shell/single_instance.h"

#include <QLocalSocket>

#include "platform/paths.h"
#include "platform/window_search.h"
#include "shell/x11_activation.h"

namespace quillo {
namespace {

constexpr int kConnectWaitMs = 1000;
constexpr char kShowRequest[] = "show\n";

}  // namespace

SingleInstance::SingleInstance(const QString& title, QObject* parent)
    : QObject(parent), title_(title) {
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = server_.nextPendingConnection()) {
      connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      auto read = [this, peer] {
        if (peer->readAll().contains("show")) emit activationRequested();
      };
      connect(peer, &QLocalSocket::readyRead, this, read);
      if (peer->bytesAvailable() > 0) read();
    }
  });
}

SingleInstance::~SingleInstance() {
  server_.close();
}

QString SingleInstance::ServerPath(const QString& title) {
  return QString::fromStdString(RuntimeFolder()) + "/" + title;
}

bool SingleInstance::AnotherIsRunning() {
  if (AskRunningCopyToShow()) return true;
  // A window with exactly our title but no socket: an older copy that cannot
  // be reached by the socket, so it is raised directly.
  if (const auto window = FindWindowByTitle(title_.toStdString())) {
    ActivateX11Window(*window);
    return true;
  }
  Listen();
  return false;
}

bool SingleInstance::AskRunningCopyToShow() {
  QLocalSocket socket;
  socket.connectToServer(ServerPath(title_));
  if (!socket.waitForConnected(kConnectWaitMs)) return false;
  socket.write(kShowRequest);
  socket.waitForBytesWritten(kConnectWaitMs);
  socket.disconnectFromServer();
  return true;
}

void SingleInstance::Listen() {
  const QString path = ServerPath(title_);
  // Only this user's later starts may reach the running copy.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (server_.listen(path)) return;
  // Nobody answered on the socket, so it is left over from a copy that ended
  // without removing it.
  QLocalServer::removeServer(path);
  server_.listen(path);
}

}  // namespace quillo
