#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/lf_registry.h"
#include "platform/registry_store.h"
#include "platform/scripted_ui_host.h"
#include "platform/ui_host.h"
#include "support/temp_dir.h"

namespace quillo::test {

// Every test of the windows runs with its own registry store and working
// folder, so nothing of the user's is read or written.
class ShellSandbox {
 public:
  ShellSandbox()
      : registry_("QUILLO_REGISTRY", dir_.File("registry").c_str()),
        home_("QUILLO_HOME", dir_.Path().c_str()),
        runtime_("XDG_RUNTIME_DIR", dir_.Path().c_str()) {}

  const TempDir& Dir() const { return dir_; }

  // Makes the sandbox look like a machine with the desktop program 5.0
  // installed in the sandbox folder.
  void InstallDesktopProgram() const {
    RegistryStore::CreateKey(RegistryRoot::kLocalMachine, kLarkfieldKey);
    RegistryStore::WriteValue(RegistryRoot::kLocalMachine, kLarkfieldKey, "InstallDir",
                              dir_.Path());
    RegistryStore::CreateKey(RegistryRoot::kCurrentUser, kLarkfieldKey);
    RegistryStore::WriteValue(RegistryRoot::kCurrentUser, kLarkfieldKey, "LFProjectVersion", "5.0");
  }

 private:
  TempDir dir_;
  ScopedEnv registry_;
  ScopedEnv home_;
  ScopedEnv runtime_;
};

// Installs a scripted UI host for the life of the object, so that message
// boxes shown through ShowMsg are recorded instead of opened.
class ScopedScriptedHost {
 public:
  ScopedScriptedHost() { SetCurrentUiHost(&host_); }
  ~ScopedScriptedHost() { SetCurrentUiHost(nullptr); }
  ScriptedUiHost& Host() { return host_; }

 private:
  ScriptedUiHost host_;
};

// Watches for a modal window while it lives; see WhenModal.
class ModalWatch {
 public:
  explicit ModalWatch(QTimer* timer) : timer_(timer) {}
  ModalWatch(ModalWatch&&) = default;
  ~ModalWatch() { delete timer_.data(); }
  // Whether the window was found and the action ran.
  bool Fired() const { return timer_.isNull() || !timer_->isActive(); }

 private:
  QPointer<QTimer> timer_;
};

// Runs `action` on the first modal window of type T once the event loop of
// its exec() runs; the watch ends with the returned object. The lookup is
// driven by a timer of the event loop; there is no time limit here (a test
// that never opens the window fails by ctest's own limit).
template <class T>
[[nodiscard]] ModalWatch WhenModal(std::function<void(T*)> action) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
    auto* window = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (window == nullptr || !window->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    action(window);
  });
  timer->start();
  return ModalWatch(timer);
}

// Types `text` into `widget` one character at a time, as key presses that
// carry the character (for characters a key code cannot name).
inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

}  // namespace quillo::test
