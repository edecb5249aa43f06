#include "shell/program_entry.h"

#include <QApplication>

#include "device/device_link.h"
#include "ledger/ledger_book_companions.h"
#include "platform/app_title.h"
#include "platform/install_check.h"
#include "platform/messages.h"
#include "platform/named_mutex.h"
#include "shell/main_form.h"
#include "shell/qt_translation.h"
#include "shell/qt_ui_host.h"
#include "shell/shell_font.h"
#include "shell/single_instance.h"

namespace quillo {
int RunShell() {
  const QString title = QString::fromUtf8(kAppTitle);

  // A second start hands over to the first copy and ends without a word.
  SingleInstance instance(title);
  if (instance.AnotherIsRunning()) return 0;

  // The name only: a display name would be appended to every dialog's title.
  QApplication::setApplicationName(title);
  QApplication::setFont(ShellFont());
  InstallQtChineseTranslation();

  QtUiHost host;
  SetCurrentUiHost(&host);
  InstallLedgerBookCompanions();
  int exit_code = 0;
  if (!DesktopProgramInstalled()) {
    ShowMsg(kNotInstalledMessage, "", kMbIconExclamation);
  } else {
    TMainForm form;
    host.SetStatusSink([&form](const std::string& text) { form.ShowStatusText(text); });
    QObject::connect(&instance, &SingleInstance::activationRequested, &form, [&form] {
      form.showNormal();
      form.raise();
      form.activateWindow();
    });
    form.show();
    exit_code = QApplication::exec();
    host.SetStatusSink(nullptr);
  }
  SetCurrentUiHost(nullptr);
  return exit_code;
}

int RunProgram(int& argc, char** argv) {
  CreateAppMutex();
  int exit_code = 0;
  {
    // The device library is released at program end, after every worker.
    DeviceLinkScope device_link;
    QApplication app(argc, argv);
    exit_code = RunShell();
  }
  CloseAppMutex();
  return exit_code;
}

}  // namespace quillo
