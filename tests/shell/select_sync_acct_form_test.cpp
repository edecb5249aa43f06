// The account pairing dialog: its check list, what OK and cancel give back,
// and the closing-price option that writes the run's price file at once.
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "shell/qt_ui_host.h"
#include "shell/select_sync_acct_form.h"
#include "shell_test_support.h"
#include "shell_tests.h"

namespace quillo::test {
namespace {

// The middle account starts unticked, so a test can turn ticks both on and off and see each item's
// state come back.
const std::vector<AcctChoice> kAccounts = {{"现金", true}, {"工资卡", false}, {"饭卡", true}};

}  // namespace

class SelectSyncAcctFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // A fresh sandbox for every test, so no test sees another's files or registry values.
    sandbox_ = std::make_unique<ShellSandbox>();
    price_file_ = sandbox_->Dir().File("prices.txt");
    // The price file exists on disk before any test types its path into the file dialog.
    WriteFile(price_file_, "prices");
  }
  void cleanup() { sandbox_.reset(); }

  void ListsTheAccountsWithTheirTicks() {
    std::string price;
    TSelectSyncAcctFm form(kAccounts, price);
    QCOMPARE(form.windowTitle(), QString::fromUtf8("选择同步账户"));
    // The dialog has a fixed size of 412 by 213 pixels.
    QCOMPARE(form.size(), QSize(412, 213));
    QCOMPARE(form.lblSelectAcct->text(), QString::fromUtf8("请指定今后需要同步的账户："));
    QCOMPARE(form.lblSelectAcct->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(form.cbCopyPrice->text(), QString::fromUtf8("拷贝新的收盘价文件到移动设备"));
    QVERIFY(!form.cbCopyPrice->isChecked());
    QCOMPARE(form.clSyncAcct->count(), 3);
    QCOMPARE(form.clSyncAcct->item(1)->text(), QString::fromUtf8("工资卡"));
    // Untouched, the dialog's choices equal the list it was built from, order and ticks alike.
    QCOMPARE(form.Choices(), kAccounts);
    QCOMPARE(form.dlgOpen->windowTitle(), QString::fromUtf8("选择收盘价文件"));
    QCOMPARE(form.dlgOpen->nameFilters(),
             QStringList{QString::fromUtf8("收盘价文件(*.txt *.xml)")});
    QCOMPARE(form.dlgOpen->defaultSuffix(), QString("txt"));
  }

  void OkGivesBackTheTicks() {
    std::vector<AcctChoice> accounts = kAccounts;
    std::string price;
    // The action runs once the dialog's own modal loop is running: the first account is unticked,
    // the second ticked, the third left as it was.
    auto watch = WhenModal<TSelectSyncAcctFm>([](TSelectSyncAcctFm* form) {
      form->clSyncAcct->item(0)->setCheckState(Qt::Unchecked);
      form->clSyncAcct->item(1)->setCheckState(Qt::Checked);
      form->btnOk->click();
    });
    QtUiHost host;
    // Through the host, OK gives true and writes the new ticks back into the caller's vector.
    QVERIFY(host.AskAcctPairing(accounts, price));
    QCOMPARE(accounts,
             (std::vector<AcctChoice>{{"现金", false}, {"工资卡", true}, {"饭卡", true}}));
  }

  void CancelOrEscGivesNothingBack_data() {
    QTest::addColumn<bool>("by_escape");
    QTest::newRow("cancel button") << false;
    QTest::newRow("Esc") << true;
  }
  // Before closing, the second account is ticked and the price is already set; neither may reach
  // the caller.
  void CancelOrEscGivesNothingBack() {
    QFETCH(bool, by_escape);
    std::vector<AcctChoice> accounts = kAccounts;
    std::string price = "/earlier/prices.txt";
    auto watch = WhenModal<TSelectSyncAcctFm>([by_escape](TSelectSyncAcctFm* form) {
      form->clSyncAcct->item(1)->setCheckState(Qt::Checked);
      if (by_escape) {
        // Esc is sent to the check list, which has focus, not to the dialog itself.
        QTest::keyClick(form->clSyncAcct, Qt::Key_Escape);
      } else {
        form->btnCancel->click();
      }
    });
    // A closed dialog gives false, and both the vector and the earlier price path stay as they
    // were.
    QVERIFY(!ShowSelectSyncAcct(accounts, price));
    QCOMPARE(accounts, kAccounts);
    QCOMPARE(price, std::string("/earlier/prices.txt"));
  }

  // The option writes the run's price file when it is clicked, whatever
  // becomes of the dialog afterwards.
  void ThePriceOptionChoosesTheFile() {
    std::string price = "/earlier/prices.txt";
    TSelectSyncAcctFm form(kAccounts, price);
    // The form is shown without exec, so the only modal window is the file dialog, and the watch
    // cannot fire on the form itself.
    form.show();
    {
      // The file's path typed into the dialog's name field, as a user does:
      // a file chosen through selectFile counts only once the dialog's model
      // has read the folder in the background, which it may not have yet.
      auto watch = WhenModal<QFileDialog>([this](QFileDialog* open) {
        // If the name field is not found, the dialog is rejected, and the checks below then fail
        // instead of the test waiting forever.
        auto* name = open->findChild<QLineEdit*>("fileNameEdit");
        if (name == nullptr) {
          open->reject();
          return;
        }
        name->setText(QString::fromStdString(price_file_));
        static_cast<QDialog*>(open)->accept();
      });
      // The click opens the file dialog modally and returns only after the watch's action has
      // closed it; the braces end the watch before the second click.
      form.cbCopyPrice->click();
    }
    QVERIFY(form.cbCopyPrice->isChecked());
    QCOMPARE(price, price_file_);

    // Unticking opens no file dialog, since none is watched any more, and empties the price path.
    form.cbCopyPrice->click();
    QVERIFY(!form.cbCopyPrice->isChecked());
    QCOMPARE(price, std::string());
  }

  void CancellingTheFileDialogTakesTheTickAway() {
    std::string price = "/earlier/prices.txt";
    TSelectSyncAcctFm form(kAccounts, price);
    form.show();
    // Rejecting the file dialog clears the earlier path as well as the tick.
    auto watch = WhenModal<QFileDialog>([](QFileDialog* open) { open->reject(); });
    form.cbCopyPrice->click();
    QVERIFY(!form.cbCopyPrice->isChecked());
    QCOMPARE(price, std::string());
  }

  // With no accounts at all, OK still confirms and the vector stays empty.
  void AnEmptyListCanBeConfirmed() {
    std::vector<AcctChoice> accounts;
    std::string price;
    auto watch =
        WhenModal<TSelectSyncAcctFm>([](TSelectSyncAcctFm* form) { form->btnOk->click(); });
    QVERIFY(ShowSelectSyncAcct(accounts, price));
    QVERIFY(accounts.empty());
  }

 private:
  // Rebuilt by init and dropped by cleanup around each test.
  std::unique_ptr<ShellSandbox> sandbox_;
  // Path of the price file inside the current sandbox folder.
  std::string price_file_;
};

static RegisterShellTest<SelectSyncAcctFormTest> register_select_sync_acct_form;

}  // namespace quillo::test

#include "select_sync_acct_form_test.moc"
