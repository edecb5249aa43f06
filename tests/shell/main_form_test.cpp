// The main window: its texts, sizes and colours, the book question before a
// run, and the busy state that refuses closing and the menu commands while a
// run is in progress.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRawFont>
#include <QStatusBar>
#include <QTest>
#include <stdexcept>

#include "book/db_connect.h"
#include "book/settings.h"
#include "platform/app_title.h"
#include "platform/lf_registry.h"
#include "platform/registry_store.h"
#include "shell/about_form.h"
#include "shell/file_copy_animation.h"
#include "shell/main_form.h"
#include "shell/shell_font.h"
#include "shell/sync_option_form.h"
#include "shell/wrap_label.h"
#include "shell_test_support.h"
#include "shell_tests.h"
#include "sync/synchronize.h"

namespace quillo::test {
namespace {

// A scripted host that also notes whether the window was busy when a box was
// shown.
class WatchingHost : public ScriptedUiHost {
 public:
  explicit WatchingHost(const TMainForm*& form) : form_(form) {}
  int MessageBox(const std::string& text, const std::string& caption, int flags) override {
    busy_at_box_.push_back(form_ != nullptr && form_->Busy());
    return ScriptedUiHost::MessageBox(text, caption, flags);
  }
  std::vector<bool> busy_at_box_;

 private:
  const TMainForm*& form_;
};

}  // namespace

class MainFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    sandbox_ = std::make_unique<ShellSandbox>();
    sandbox_->InstallDesktopProgram();
    host_ = std::make_unique<WatchingHost>(watched_);
    SetCurrentUiHost(host_.get());
    book_ = sandbox_->Dir().File("book.lf4");
    WriteFile(book_, "book");
  }
  void cleanup() {
    watched_ = nullptr;
    SetCurrentUiHost(nullptr);
    host_.reset();
    sandbox_.reset();
  }

  void TextsSizesAndColours() {
    TMainForm form;
    form.show();
    QCOMPARE(form.windowTitle(), QString::fromUtf8(kAppTitle));
    QCOMPARE(form.btnSync->text(), QString::fromUtf8("同步"));
    QCOMPARE(form.btnSync->size(), QSize(64, 40));
    QCOMPARE(form.aniCopy->size(), QSize(272, 60));
    QCOMPARE(form.lblDesc->text(), QString::fromUtf8("同步说明："));
    QCOMPARE(form.lblDescDetail->text(),
             QString::fromUtf8("\u3000\u3000Quillo数据双向同步功能是针对“Quillo家庭理财5”与“Quillo"
                               "移动理财（Rovanta）”的数据同步。定期的运行数据双向同步软件，软件将"
                               "自动检测桌面数据与掌上数据新添、修改情况，然后完全自动的使桌面与掌"
                               "上的数据文件内容保持一致。"));
    QCOMPARE(form.RzLabel1->text(),
             QString::fromUtf8("\u3000\u3000注意：在同步前请确认Quillo家庭理财软件未打开要同步的账"
                               "簿，并且关闭运行中的Quillo移动理财软件，否则同步不能正常进行。"));
    QCOMPARE(form.lblDesc->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(form.lblDescDetail->colour(), QColor(Qt::blue));
    QCOMPARE(form.RzLabel1->colour(), QColor(Qt::red));
    QCOMPARE(form.centralWidget()->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(form.StatusPanel->text(), QString::fromUtf8("同步就绪"));

    // The client area below the menu bar, status bar included, is 352 x 208.
    const int client_height = form.centralWidget()->height() + form.statusBar()->height();
    QCOMPARE(form.centralWidget()->width(), 352);
    QCOMPARE(client_height, 208);
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);

    // Every description line fits between the bevel and the status bar.
    QVERIFY(form.lblDescDetail->LineCount() * 14 <= form.lblDescDetail->height());
    QVERIFY(form.RzLabel1->LineCount() * 14 <= form.RzLabel1->height());
    QVERIFY(form.RzLabel1->geometry().bottom() < form.centralWidget()->height());

    const QList<QAction*> menus = form.menuBar()->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[0]->text(), QString::fromUtf8("工  具"));
    QCOMPARE(menus[1]->text(), QString::fromUtf8("帮  助"));
    QCOMPARE(form.mnuSyncOptions->text(), QString::fromUtf8("同步设置..."));
    QCOMPARE(form.mnuExit->text(), QString::fromUtf8("退出"));
    QCOMPARE(form.mnuAbout->text(), QString::fromUtf8("关于..."));
  }

  // The window's font has glyphs for every Chinese text it shows, so nothing
  // is drawn as empty boxes.
  void FontDrawsTheChineseTexts() {
    TMainForm form;
    const QRawFont raw = QRawFont::fromFont(form.font());
    QVERIFY(raw.isValid());
    QCOMPARE(form.font().pixelSize(), 12);
    QCOMPARE(form.font().families().value(0), QString("SimSun"));
    for (const QString& text : {form.lblDescDetail->text(), form.RzLabel1->text(),
                                form.StatusPanel->text(), form.windowTitle()}) {
      for (const QChar ch : text) QVERIFY2(raw.supportsCharacter(ch), qPrintable(QString(ch)));
    }
  }

  // The window owns the settings and the engine for its whole life; the
  // engine's connection is the current one.
  void CreationRegistersSettingsAndEngine() {
    RegistryStore::WriteValue(RegistryRoot::kCurrentUser, kLarkfieldKey, "SyncBookName", book_);
    {
      TMainForm form;
      QCOMPARE(quillo::Settings(), &form.Settings());
      QCOMPARE(form.Settings().InstallDir(), sandbox_->Dir().Path());
      QCOMPARE(CurrentSynchronize(), &form.Synchronize());
      QCOMPARE(CurrentConnectionValue(), form.Synchronize().FConnect);
      QCOMPARE(form.Synchronize().FBookName, book_);
      form.Synchronize().DoStatus("开始同步账户");
      QCOMPARE(form.StatusPanel->text(), QString::fromUtf8("开始同步账户"));
    }
    QVERIFY(CurrentSynchronize() == nullptr);
    QVERIFY(quillo::Settings() == nullptr);
    QVERIFY(CurrentConnectionValue() == nullptr);
  }

  // While a run is in progress the button is disabled, the animation plays,
  // and closing and every menu command are refused. The run reports a status
  // text, which is where the test looks at the window.
  void BusyStateRefusesCloseAndMenus() {
    TMainForm form;
    form.show();
    form.Synchronize().SetSyncBookName(book_);
    int runs = 0;
    bool unexpected_modal = false;
    form.Synchronize().StatusCallback = [&](const std::string&) {
      ++runs;
      QVERIFY(form.Busy());
      QVERIFY(!form.btnSync->isEnabled());
      QVERIFY(form.aniCopy->Active());
      // The menu items stay enabled; their commands do nothing.
      QVERIFY(form.mnuExit->isEnabled() && form.mnuSyncOptions->isEnabled() &&
              form.mnuAbout->isEnabled());
      QVERIFY(!form.close());
      QVERIFY(form.isVisible());
      // A menu command that opened its dialog would block here; such a
      // dialog is noted and closed.
      auto watch = WhenModal<QDialog>([&unexpected_modal](QDialog* dialog) {
        unexpected_modal = true;
        dialog->reject();
      });
      form.mnuExit->trigger();
      form.mnuSyncOptions->trigger();
      form.mnuAbout->trigger();
      QVERIFY(form.isVisible());
      // A second press of the button starts no second run.
      form.btnSyncClick();
    };
    form.btnSync->click();
    QVERIFY(runs >= 1);
    QVERIFY(!unexpected_modal);
    QVERIFY(!form.Busy());
    QVERIFY(form.btnSync->isEnabled());
    QVERIFY(!form.aniCopy->Active());
    QVERIFY(form.isVisible());
    QVERIFY(form.close());
  }

  void IdleMenuCommandsWork() {
    TMainForm form;
    form.show();
    bool options_shown = false;
    auto watch = WhenModal<TSyncOptionFm>([&options_shown](TSyncOptionFm* dialog) {
      options_shown = true;
      dialog->reject();
    });
    form.mnuSyncOptions->trigger();
    QVERIFY(options_shown);

    bool about_shown = false;
    auto about_watch = WhenModal<TAboutFm>([&about_shown](TAboutFm* dialog) {
      about_shown = true;
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    form.mnuAbout->trigger();
    QVERIFY(about_shown);

    form.mnuExit->trigger();
    QVERIFY(!form.isVisible());
  }

  // A stored book that no longer exists: the button asks for a book first;
  // cancelling starts no run and changes nothing.
  void MissingBookAsksFirstAndCancelStartsNoRun() {
    TMainForm form;
    form.show();
    form.Synchronize().SetSyncBookName(book_);
    std::remove(book_.c_str());
    int runs = 0;
    form.Synchronize().StatusCallback = [&runs](const std::string&) { ++runs; };
    bool asked = false;
    auto watch = WhenModal<TSyncOptionFm>([&asked](TSyncOptionFm* dialog) {
      asked = true;
      dialog->btnCancel->click();
    });
    form.btnSync->click();
    QVERIFY(asked);
    QCOMPARE(runs, 0);
    QCOMPARE(form.StatusPanel->text(), QString::fromUtf8("同步就绪"));
    QCOMPARE(form.Synchronize().FBookName, book_);
    QCOMPARE(RegistryStore::ReadValue(RegistryRoot::kCurrentUser, kLarkfieldKey, "SyncBookName"),
             std::optional<std::string>(book_));
  }

  void ChosenBookStartsTheRun() {
    TMainForm form;
    form.show();
    QVERIFY(form.Synchronize().FBookName.empty());
    int runs = 0;
    form.Synchronize().StatusCallback = [&runs](const std::string&) { ++runs; };
    auto watch = WhenModal<TSyncOptionFm>([this](TSyncOptionFm* dialog) {
      dialog->edtFileName->setText(QString::fromStdString(book_));
      dialog->btnOk->click();
    });
    form.btnSync->click();
    QVERIFY(runs >= 1);
    QCOMPARE(form.Synchronize().FBookName, book_);
  }

  // An error that escapes the run: the window is idle again before the error
  // box appears.
  void ErrorOfRunShownAfterIdleRestored() {
    TMainForm form;
    watched_ = &form;
    form.show();
    form.Synchronize().SetSyncBookName(book_);
    form.Synchronize().StatusCallback = [](const std::string&) {
      throw std::runtime_error("账簿已损坏");
    };
    form.btnSync->click();
    const auto& boxes = host_->Boxes();
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].text, std::string("账簿已损坏"));
    QCOMPARE(boxes[0].caption, std::string(kAppTitle));
    QCOMPARE(boxes[0].flags, 16);
    QCOMPARE(host_->busy_at_box_, std::vector<bool>{false});
    QVERIFY(form.btnSync->isEnabled());
    QVERIFY(!form.aniCopy->Active());
  }

 private:
  std::unique_ptr<ShellSandbox> sandbox_;
  const TMainForm* watched_ = nullptr;
  std::unique_ptr<WatchingHost> host_;
  std::string book_;
};

static RegisterShellTest<MainFormTest> register_main_form;

}  // namespace quillo::test

#include "main_form_test.moc"
