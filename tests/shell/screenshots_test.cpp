// The screenshot renderer draws every window and dialog.
#include <QDir>
#include <QImage>
#include <QTest>

#include "shell/screenshots.h"
#include "shell_test_support.h"
#include "shell_tests.h"

namespace quillo::test {

// Each slot is one Qt test function; this one needs no per-test setup, so the class has no init or
// cleanup.
class ScreenshotsTest : public QObject {
  Q_OBJECT

 private slots:
  // The desktop program is registered in the sandbox's own registry store before rendering, so the
  // renderer never reads the user's values.
  void RendersEveryWindow() {
    ShellSandbox sandbox;
    sandbox.InstallDesktopProgram();
    const QString folder = QString::fromStdString(sandbox.Dir().File("shots"));
    const QStringList written = RenderScreenshots(folder);
    QStringList names;
    for (const QString& path : written) {
      // Shots are matched by file name without its extension, so the image format the renderer
      // picks does not matter.
      names << QFileInfo(path).completeBaseName();
      const QImage image(path);
      QVERIFY2(!image.isNull(), qPrintable(path));
      // An image that loads but is 100 by 60 pixels or smaller still fails.
      QVERIFY(image.width() > 100 && image.height() > 60);
    }
    // Only presence is checked: extra shots pass, and the order of the written list does not
    // matter.
    for (const char* expected :
         {"main_window", "main_window_busy", "main_window_menu_tools", "main_window_menu_help",
          "sync_options", "sync_options_browse", "about", "pda_password", "message_box_16_error",
          "message_box_36_question", "message_box_48_not_installed", "message_box_16_run_error",
          "select_sync_acct", "select_sync_acct_price", "message_box_48_sync_done",
          "sync_report"}) {
      QVERIFY2(names.contains(expected), expected);
    }
  }
};

// Built at static initialisation, this appends the class to ShellTestClasses.
static RegisterShellTest<ScreenshotsTest> register_screenshots;

}  // namespace quillo::test

#include "screenshots_test.moc"
