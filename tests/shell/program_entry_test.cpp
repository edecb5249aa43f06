// The program's start: a second copy hands over to the first, a machine
// without the desktop program 5 gets the not-installed box and no window,
// and an installed one gets the main window.
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include "platform/app_title.h"
#include "shell/main_form.h"
#include "shell/program_entry.h"
#include "shell/single_instance.h"
#include "shell_test_support.h"
#include "shell_tests.h"

namespace quillo::test {
namespace {

bool MainWindowExists() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (dynamic_cast<TMainForm*>(widget) != nullptr) return true;
  }
  return false;
}

}  // namespace

class ProgramEntryTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { sandbox_ = std::make_unique<ShellSandbox>(); }
  void cleanup() { sandbox_.reset(); }

  void NotInstalledShowsTheBoxAndNoWindow() {
    QString text, caption;
    int icon = -1;
    bool window_seen = true;
    auto watch = WhenModal<QMessageBox>([&](QMessageBox* box) {
      text = box->text();
      caption = box->windowTitle();
      icon = box->icon();
      window_seen = MainWindowExists();
      box->accept();
    });
    QCOMPARE(RunShell(), 0);
    QCOMPARE(text, QString::fromUtf8("您没有安装Quillo家庭理财5，程序无法运行！"));
    QCOMPARE(caption, QString::fromUtf8("Quillo家庭理财 Arden版"));
    QCOMPARE(icon, int(QMessageBox::Warning));
    QVERIFY(!window_seen);
    QVERIFY(!MainWindowExists());
  }

  void InstalledShowsTheMainWindow() {
    sandbox_->InstallDesktopProgram();
    QString title, status;
    QTimer look;
    look.setInterval(5);
    connect(&look, &QTimer::timeout, this, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* form = dynamic_cast<TMainForm*>(widget);
        if (form == nullptr || !form->isVisible()) continue;
        look.stop();
        title = form->windowTitle();
        status = form->StatusPanel->text();
        form->close();
      }
    });
    look.start();
    QCOMPARE(RunShell(), 0);
    QCOMPARE(title, QString::fromUtf8(kAppTitle));
    QCOMPARE(status, QString::fromUtf8("同步就绪"));
  }

  // A copy already running: the new start ends at once, without a box or a
  // window, and the running copy is asked to come to the front.
  void SecondStartEndsSilently() {
    sandbox_->InstallDesktopProgram();
    SingleInstance first(QString::fromUtf8(kAppTitle));
    QVERIFY(!first.AnotherIsRunning());
    QSignalSpy shown(&first, &SingleInstance::activationRequested);
    auto watch = WhenModal<QWidget>([](QWidget* window) { window->close(); });
    QCOMPARE(RunShell(), 0);
    QVERIFY(!MainWindowExists());
    QVERIFY(shown.wait());
    QVERIFY(!watch.Fired());
  }

 private:
  std::unique_ptr<ShellSandbox> sandbox_;
};

static RegisterShellTest<ProgramEntryTest> register_program_entry;

}  // namespace quillo::test

#include "program_entry_test.moc"
