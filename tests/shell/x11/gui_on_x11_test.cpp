// The program on a real X server: it starts and shows its main window, the
// sync button runs a whole sync against a folder device through the account
// pairing dialog to the final box, and a second start brings the running
// window to the front.
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "device/device_link.h"
#include "e2e/run_fixture.h"
#include "platform/app_title.h"
#include "platform/file_io.h"
#include "platform/lf_registry.h"
#include "platform/registry_store.h"
#include "platform/window_search.h"
#include "shell/main_form.h"
#include "shell/program_entry.h"
#include "shell/select_sync_acct_form.h"
#include "shell_test_support.h"
#include "shell_tests.h"
#include "support/handheld_fixture.h"

#ifdef QUILLO_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace quillo::test {
namespace {

TMainForm* VisibleMainForm() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* form = dynamic_cast<TMainForm*>(widget);
    if (form != nullptr && form->isVisible()) return form;
  }
  return nullptr;
}

#ifdef QUILLO_HAVE_XCB
// Where `window` stands among the X server's top-level windows, bottom
// first (without a window manager, Qt's windows are the root's children).
int StackingPosition(WId window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11->connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_query_tree_reply_t* tree =
      xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
  if (tree == nullptr) return -1;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  int position = -1;
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    if (children[i] == window) position = i;
  }
  free(tree);
  return position;
}
#endif

}  // namespace

class GuiOnX11Test : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    sandbox_ = std::make_unique<ShellSandbox>();
    device_ = std::make_unique<ScopedEnv>("QUILLO_DEVICE_ROOT", Path("device").c_str());
    std::filesystem::create_directories(Path("device/My Documents"));
    QCOMPARE(Tool("quillo-book", {"install", Path("install")}), 0);
    WriteFile(Path("ledger.json"), kPlainLedger);
    QCOMPARE(Tool("quillo-handheld", {"build", Path("ledger.json"), DeviceLedger()}), 0);
    RegistryStore::WriteValue(RegistryRoot::kCurrentUser, kLarkfieldKey, "SyncBookName", Book());
  }
  void cleanup() {
    device_.reset();
    sandbox_.reset();
  }

  void ARunFromTheButtonAndASecondStart() {
    QVERIFY(qGuiApp->platformName() == "xcb");
    const std::string ledger_before = ReadWholeFile(DeviceLedger()).value_or("");

    QStringList boxes;
    QString pairing_title;
    QString status_after_run;
    bool main_window_on_server = false;
    int second_start_exit = -1;
    bool raised = false;

    // The script, run from the program's own event loop once its main
    // window is up.
    QTimer look;
    look.setInterval(20);
    connect(&look, &QTimer::timeout, this, [&] {
      TMainForm* form = VisibleMainForm();
      if (form == nullptr || !QTest::qWaitForWindowExposed(form)) return;
      look.stop();
      // However the script ends, the window closes and the program with it.
      struct CloseAtEnd {
        TMainForm* form;
        ~CloseAtEnd() { form->close(); }
      } close_at_end{form};
      main_window_on_server = FindWindowByTitle(kAppTitle).has_value();

      // The sync button: the pairing dialog is confirmed as it comes, and
      // every message box is read and closed.
      auto pairing = WhenModal<TSelectSyncAcctFm>([&](TSelectSyncAcctFm* dialog) {
        pairing_title = dialog->windowTitle();
        for (int i = 0; i < dialog->clSyncAcct->count(); ++i) {
          dialog->clSyncAcct->item(i)->setCheckState(Qt::Checked);
        }
        dialog->btnOk->click();
      });
      QTimer boxes_watch;
      boxes_watch.setInterval(20);
      connect(&boxes_watch, &QTimer::timeout, this, [&] {
        auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        boxes << box->text();
        box->accept();
      });
      boxes_watch.start();
      QTest::mouseClick(form->btnSync, Qt::LeftButton);
      boxes_watch.stop();
      status_after_run = form->StatusPanel->text();

      // Another window covers the main window; a second start of the
      // program brings the main window back to the front.
      QWidget cover;
      cover.setWindowTitle("cover");
      cover.setGeometry(form->geometry());
      cover.show();
      cover.raise();
      if (QTest::qWaitForWindowExposed(&cover)) {
#ifdef QUILLO_HAVE_XCB
        QTRY_VERIFY(StackingPosition(cover.winId()) > StackingPosition(form->winId()));
#endif
        QProcess second;
        second.start(QString(QUILLO_BIN_DIR) + "/quillo-sync", QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 60000);
        second_start_exit = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
#ifdef QUILLO_HAVE_XCB
        QTRY_VERIFY(StackingPosition(form->winId()) > StackingPosition(cover.winId()));
        raised = true;
#else
        raised = true;
#endif
      }
    });
    look.start();

    // The program, with its device link as the program entry holds it.
    int exit_code = -1;
    {
      DeviceLinkScope device_link;
      exit_code = RunShell();
    }
    QCOMPARE(exit_code, 0);
    QVERIFY(main_window_on_server);
    QCOMPARE(pairing_title, QString::fromUtf8("选择同步账户"));
    QCOMPARE(boxes, QStringList{QString::fromUtf8("数据同步完成！")});
    QCOMPARE(status_after_run, QString::fromUtf8("数据同步完成"));
    // The run wrote the handheld ledger back to the device, from the book:
    // the handheld's own records as they were, and the book's income and
    // expense categories added.
    QVERIFY(ReadWholeFile(DeviceLedger()).has_value());
    const std::string sent = HandheldFileToJson(*ReadWholeFile(DeviceLedger()));
    QCOMPARE(WithoutCategories(sent), WithoutCategories(HandheldFileToJson(ledger_before)));
    QCOMPARE(CategoryCount(sent), kBlankBookCategories);
    QCOMPARE(second_start_exit, 0);
    QVERIFY(raised);
  }

 private:
  std::string Path(const std::string& name) const {
    return sandbox_->Dir().File(name);
  }
  std::string Book() const {
    return Path("install/Data/我的家.lf4");
  }
  std::string DeviceLedger() const {
    return Path("device/My Documents/LARKF.DAT");
  }

  static int Tool(const std::string& program, const QStringList& args) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(QString(QUILLO_BIN_DIR) + "/" + QString::fromStdString(program), args);
    tool.waitForFinished(120000);
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
  }
  static int Tool(const std::string& program, std::initializer_list<std::string> args) {
    QStringList list;
    for (const std::string& arg : args) list << QString::fromStdString(arg);
    return Tool(program, list);
  }

  std::unique_ptr<ShellSandbox> sandbox_;
  std::unique_ptr<ScopedEnv> device_;
};

static RegisterShellTest<GuiOnX11Test> register_gui_on_x11;

}  // namespace quillo::test

#include "gui_on_x11_test.moc"
