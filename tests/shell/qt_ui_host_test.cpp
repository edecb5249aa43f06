// The Qt UI host: message boxes for the flag values the program uses, the
// busy cursor, status texts, waiting without spinning and the synchronous
// hand-over from worker threads.
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "shell/pda_password_form.h"
#include "shell/qt_ui_host.h"
#include "shell/shell_font.h"
#include "shell/sync_report_form.h"
#include "shell_test_support.h"
#include "shell_tests.h"

namespace quillo::test {

class QtUiHostTest : public QObject {
  Q_OBJECT

 private slots:
  void BoxForFlags_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("16 stop") << 16 << int(QMessageBox::Critical) << QStringList{"确定"};
    QTest::newRow("36 question") << 36 << int(QMessageBox::Question)
                                 << QStringList{"是(&Y)", "否(&N)"};
    QTest::newRow("48 exclamation") << 48 << int(QMessageBox::Warning) << QStringList{"确定"};
  }
  void BoxForFlags() {
    QFETCH(int, flags);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    auto box = BuildMessageBox("第一行\r\r第二行", "Quillo家庭理财 Arden版", flags);
    QCOMPARE(box->windowTitle(), QString::fromUtf8("Quillo家庭理财 Arden版"));
    QCOMPARE(box->text(), QString::fromUtf8("第一行\n\n第二行"));
    QCOMPARE(int(box->icon()), icon);
    QStringList texts;
    for (QAbstractButton* button : box->buttons()) texts << button->text();
    texts.sort();
    buttons.sort();
    QCOMPARE(texts, buttons);
  }

  // A desktop's title bar shows the whole caption: the box is at least as
  // wide as the caption in a bold 16-pixel face beside an icon and three
  // title-bar buttons, however short its text.
  void BoxIsWideEnoughForItsCaption_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("short text, default caption")
        << QString::fromUtf8("指定账簿不存在！") << QString::fromUtf8("Quillo家庭理财 Arden版");
    QTest::newRow("short text, long caption")
        << QString::fromUtf8("好")
        << QString::fromUtf8("Quillo数据双向同步工具 Quillo数据双向同步工具");
    QTest::newRow("long text") << QString::fromUtf8("您没有安装Quillo家庭理财5，程序无法运行！")
                               << QString::fromUtf8("Quillo家庭理财 Arden版");
  }
  void BoxIsWideEnoughForItsCaption() {
    QFETCH(QString, text);
    QFETCH(QString, caption);
    auto box = BuildMessageBox(text.toStdString(), caption.toStdString(), 48);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QFont title = ShellFont();
    title.setPixelSize(16);
    title.setBold(true);
    const int needed = QFontMetrics(title).horizontalAdvance(caption) + 24 + 3 * 28;
    QVERIFY2(box->width() >= needed, qPrintable(QString("%1 < %2").arg(box->width()).arg(needed)));
    QVERIFY(box->width() >= MessageBoxWidthForCaption(caption));
    // The text still has room of its own beside the icon.
    QVERIFY(box->width() >= QFontMetrics(box->font()).horizontalAdvance(text));
    box->hide();
  }

  void AnswersOfTheBox_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::newRow("48 Enter") << 48 << int(Qt::Key_Return) << kIdOk;
    QTest::newRow("16 Esc") << 16 << int(Qt::Key_Escape) << kIdOk;
    QTest::newRow("36 Y") << 36 << int(Qt::Key_Y) << kIdYes;
    QTest::newRow("36 N") << 36 << int(Qt::Key_N) << kIdNo;
    QTest::newRow("36 Esc") << 36 << int(Qt::Key_Escape) << kIdNo;
    QTest::newRow("36 Enter") << 36 << int(Qt::Key_Return) << kIdYes;
  }
  void AnswersOfTheBox() {
    QFETCH(int, flags);
    QFETCH(int, key);
    QFETCH(int, answer);
    QtUiHost host;
    auto watch = WhenModal<QMessageBox>(
        [key](QMessageBox* box) { QTest::keyClick(box, static_cast<Qt::Key>(key)); });
    QCOMPARE(host.MessageBox("是否继续？", "标题", flags), answer);
  }

  // The final box of a run: its "详细信息" button opens the report as a
  // plain list over the box, which stays open until one of its own buttons
  // closes it.
  void FinalBoxShowsTheReport() {
    QtUiHost host;
    QStringList listed;
    bool box_stayed_open = false;
    auto watch = WhenModal<QMessageBox>([&](QMessageBox* box) {
      QPushButton* details = nullptr;
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == QString::fromUtf8("详细信息")) {
          details = qobject_cast<QPushButton*>(button);
        }
      }
      QVERIFY(details != nullptr);
      auto list = WhenModal<TSyncReportFm>([&](TSyncReportFm* form) {
        QCOMPARE(form->windowTitle(), QString::fromUtf8("详细信息"));
        for (int i = 0; i < form->lbReport->count(); ++i) {
          listed << form->lbReport->item(i)->text();
        }
        form->btnClose->click();
      });
      details->click();
      box_stayed_open = box->isVisible();
      box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(host.MessageBoxWithReport("数据同步完成！", "Quillo家庭理财 Arden版", 48,
                                       {"账簿中的账户：新增 1，修改 0，删除 0（现金）",
                                        "PDA交易记录 16 未能同步到账簿：没有对应的收支分类"}),
             kIdOk);
    QCOMPARE(listed,
             QStringList({QString::fromUtf8("账簿中的账户：新增 1，修改 0，删除 0（现金）"),
                          QString::fromUtf8("PDA交易记录 16 未能同步到账簿：没有对应的收支分类")}));
    QVERIFY(box_stayed_open);
  }

  void PasswordPromptGoesToTheDialog() {
    QtUiHost host;
    auto watch = WhenModal<TPDAPasswordFm>([](TPDAPasswordFm* form) {
      TypeText(form->edPwd, "1234");
      QTest::keyClick(form->edPwd, Qt::Key_Return);
    });
    std::string text;
    QCOMPARE(host.AskPassword(text), 1);
    QCOMPARE(text, std::string("1234"));
  }

  void BusyCursorIsBalanced() {
    {
      QtUiHost host;
      host.SetBusyCursor(true);
      host.SetBusyCursor(true);
      QVERIFY(QApplication::overrideCursor() != nullptr);
      QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
      host.SetBusyCursor(false);
      QVERIFY(QApplication::overrideCursor() == nullptr);
      host.SetBusyCursor(true);
    }
    // A host that goes while busy leaves no cursor behind.
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  void StatusTextGoesToTheSink() {
    QtUiHost host;
    host.SetStatusText("ignored without a sink");
    std::vector<std::string> shown;
    host.SetStatusSink([&shown](const std::string& text) { shown.push_back(text); });
    host.SetStatusText("开始接收PDA数据");
    QCOMPARE(shown, std::vector<std::string>{"开始接收PDA数据"});
  }

  void RunOnUiThreadFromTheUiThreadRunsAtOnce() {
    QtUiHost host;
    bool ran = false;
    host.RunOnUiThread([&ran] { ran = true; });
    QVERIFY(ran);
  }

  // A worker's call runs on the UI thread while the UI thread waits for
  // messages, and the worker goes on only after the call ran.
  void RunOnUiThreadFromAWorkerBlocksUntilRun() {
    QtUiHost host;
    const std::thread::id ui_thread = std::this_thread::get_id();
    std::thread::id ran_on;
    std::atomic<bool> worker_done{false};
    bool ran_before_return = false;
    std::thread worker([&] {
      host.RunOnUiThread([&] { ran_on = std::this_thread::get_id(); });
      ran_before_return = ran_on == ui_thread;
      worker_done = true;
    });
    while (!worker_done) host.WaitForMessages(50);
    worker.join();
    QVERIFY(ran_on == ui_thread);
    QVERIFY(ran_before_return);
  }

  // An exception of the handed-over call comes back to the worker; it never
  // unwinds through the UI thread's event loop.
  void RunOnUiThreadCarriesExceptionsBack() {
    QtUiHost host;
    std::atomic<bool> worker_done{false};
    std::string caught;
    std::thread worker([&] {
      try {
        host.RunOnUiThread([] { throw std::runtime_error("设备断开"); });
      } catch (const std::exception& e) {
        caught = e.what();
      }
      worker_done = true;
    });
    while (!worker_done) host.WaitForMessages(50);
    worker.join();
    QCOMPARE(caught, std::string("设备断开"));
  }

  // With nothing to do, waiting returns (the wait is bounded) and a posted
  // event is handled by the wait.
  void WaitForMessagesHandlesPostedWork() {
    QtUiHost host;
    host.WaitForMessages(1);
    bool handled = false;
    QMetaObject::invokeMethod(
        qApp, [&handled] { handled = true; }, Qt::QueuedConnection);
    while (!handled) host.WaitForMessages(1000);
    QVERIFY(handled);
  }
};

static RegisterShellTest<QtUiHostTest> register_qt_ui_host;

}  // namespace quillo::test

#include "qt_ui_host_test.moc"
