// Runs the X11 tests of the windows on an X server of their own: an Xvfb on a
// free display, started here and ended when the tests end.
#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "shell/shell_appearance.h"
#include "shell_tests.h"

// On a real display Qt asks the session bus about accessibility; without a
// session bus, as under a bare Xvfb, libdbus keeps the buffer of its failed
// attempt until the process ends. That allocation is the system library's,
// not ours, so the leak checker of sanitized builds leaves it out.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace {

constexpr int kSkipped = 77;

// A display number that no X server uses on this machine.
int FreeDisplay() {
  for (int display = 90; display < 190; ++display) {
    const QString socket = QString("/tmp/.X11-unix/X%1").arg(display);
    const QString lock = QString("/tmp/.X%1-lock").arg(display);
    if (!QFileInfo::exists(socket) && !QFileInfo::exists(lock)) return display;
  }
  return -1;
}

// Starts Xvfb on `display`; true once it accepts connections. The wait is a
// start-up bound, not a measurement: a server that never comes up fails.
bool StartXvfb(QProcess& xvfb, const QString& program, int display) {
  xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  xvfb.start(program,
             {QString(":%1").arg(display), "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  if (!xvfb.waitForStarted(10000)) return false;
  const QString socket = QString("/tmp/.X11-unix/X%1").arg(display);
  for (int i = 0; i < 200; ++i) {
    if (QFileInfo::exists(socket)) return true;
    if (xvfb.state() == QProcess::NotRunning) return false;
    QThread::msleep(50);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const QString program = QStandardPaths::findExecutable("Xvfb");
  if (program.isEmpty()) {
    std::printf("SKIPPED: Xvfb is not installed (scripts/install-deps.sh installs it)\n");
    return kSkipped;
  }
  const int display = FreeDisplay();
  if (display < 0) {
    std::printf("no free X display number\n");
    return 1;
  }
  QProcess xvfb;
  if (!StartXvfb(xvfb, program, display)) {
    std::printf("Xvfb did not start on :%d\n", display);
    return 1;
  }
  setenv("DISPLAY", QString(":%1").arg(display).toLocal8Bit().constData(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);

  int failures = 0;
  {
    QApplication app(argc, argv);
    quillo::ApplyShellAppearance();
    for (const auto& make : quillo::test::ShellTestClasses()) {
      std::unique_ptr<QObject> tests = make();
      failures += QTest::qExec(tests.get(), argc, argv);
    }
  }
  xvfb.terminate();
  xvfb.waitForFinished(10000);
  return failures == 0 ? 0 : 1;
}
