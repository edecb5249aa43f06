// The book choice dialog: confirming an existing book stores it through the
// current sync engine in "SyncBookName"; anything else stores nothing.
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/lf_registry.h"
#include "platform/registry_store.h"
#include "shell/sync_option_form.h"
#include "shell_test_support.h"
#include "shell_tests.h"
#include "sync/synchronize.h"

namespace quillo::test {
namespace {

// The value is compared as an optional, so a missing value fails the test instead of matching an
// empty string.
std::optional<std::string> StoredBook() {
  return RegistryStore::ReadValue(RegistryRoot::kCurrentUser, kLarkfieldKey, "SyncBookName");
}

}  // namespace

class SyncOptionFormTest : public QObject {
  Q_OBJECT

 private slots:
  // The sandbox comes first so that the registry and home settings point into it before anything
  // else is created.
  void init() {
    sandbox_ = std::make_unique<ShellSandbox>();
    // Message boxes are recorded by the scripted host, not opened, so tests read them from
    // Boxes().
    host_ = std::make_unique<ScopedScriptedHost>();
    old_book_ = sandbox_->Dir().File("old.lf4");
    new_book_ = sandbox_->Dir().File("new.lf4");
    WriteFile(old_book_, "old");
    WriteFile(new_book_, "new");
    sync_ = std::make_unique<TSynchronize>();
    // Through the engine this also stores old_book_ in the registry value; the refusal and cancel
    // tests expect to find it unchanged.
    sync_->SetSyncBookName(old_book_);
    // The dialog reads and stores the book through this current engine.
    SetCurrentSynchronize(sync_.get());
  }
  void cleanup() {
    // The engine stops being current before it is destroyed, and the sandbox goes last, after
    // everything that used its registry.
    SetCurrentSynchronize(nullptr);
    sync_.reset();
    host_.reset();
    sandbox_.reset();
  }

  void ShowsTheCurrentBook() {
    TSyncOptionFm form;
    // The field starts with the engine's book.
    QCOMPARE(form.edtFileName->text().toStdString(), old_book_);
    QCOMPARE(form.windowTitle(), QString::fromUtf8("数据同步设置"));
    QCOMPARE(form.size(), QSize(312, 153));
  }

  void ConfirmStoresTheBook() {
    auto watch = WhenModal<TSyncOptionFm>([this](TSyncOptionFm* form) {
      form->edtFileName->setText(QString::fromStdString(new_book_));
      form->btnOk->click();
    });
    // OK with an existing file gives true, updates the engine's book and its stored value, and
    // shows no message box.
    QVERIFY(ShowSyncOptions());
    QCOMPARE(sync_->FBookName, new_book_);
    QCOMPARE(StoredBook(), std::optional<std::string>(new_book_));
    QVERIFY(host_->Host().Boxes().empty());
  }

  // Confirming the same path again writes the value again.
  void ConfirmSameBookRewritesValue() {
    // With the value deleted first, the value read afterwards can only come from this confirm, not
    // from init.
    RegistryStore::DeleteValue(RegistryRoot::kCurrentUser, kLarkfieldKey, "SyncBookName");
    auto watch = WhenModal<TSyncOptionFm>([](TSyncOptionFm* form) { form->btnOk->click(); });
    QVERIFY(ShowSyncOptions());
    QCOMPARE(StoredBook(), std::optional<std::string>(old_book_));
  }

  void MissingOrEmptyPathIsRefused_data() {
    QTest::addColumn<QString>("path");
    // Each row is refused with the same box, whether the path is missing, empty or a folder.
    QTest::newRow("missing file") << "/nonexistent/book.lf4";
    QTest::newRow("empty field") << "";
    QTest::newRow("a folder") << "/";
  }
  void MissingOrEmptyPathIsRefused() {
    QFETCH(QString, path);
    TSyncOptionFm form;
    // Shown without exec, so the OK click returns here and the form can be inspected afterwards.
    form.show();
    form.edtFileName->setText(path);
    // Focus starts on OK so that the later check proves the refusal moved it to the name field.
    form.btnOk->setFocus();
    QCOMPARE(form.focusWidget(), form.btnOk);
    form.btnOk->click();
    const auto& boxes = host_->Host().Boxes();
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].text, std::string("指定账簿不存在！"));
    QCOMPARE(boxes[0].caption, std::string("Quillo家庭理财 Arden版"));
    // The box's flags are compared as the number passed with it.
    QCOMPARE(boxes[0].flags, 48);
    QVERIFY(form.isVisible());
    // After the refusal the form stays open, unconfirmed, and neither the engine's book nor the
    // stored value has changed.
    QVERIFY(!form.Confirmed());
    QCOMPARE(form.focusWidget(), form.edtFileName);
    QCOMPARE(sync_->FBookName, old_book_);
    QCOMPARE(StoredBook(), std::optional<std::string>(old_book_));
  }

  void CancelChangesNothing_data() {
    QTest::addColumn<bool>("by_escape");
    QTest::newRow("cancel button") << false;
    QTest::newRow("Esc") << true;
  }
  void CancelChangesNothing() {
    QFETCH(bool, by_escape);
    // The field holds a different existing book when the dialog is closed, so a leak of that path
    // would show in the checks below.
    auto watch = WhenModal<TSyncOptionFm>([this, by_escape](TSyncOptionFm* form) {
      form->edtFileName->setText(QString::fromStdString(new_book_));
      if (by_escape) {
        // Esc goes to the name field, which the test types into.
        QTest::keyClick(form->edtFileName, Qt::Key_Escape);
      } else {
        form->btnCancel->click();
      }
    });
    // Either way of closing gives false.
    QVERIFY(!ShowSyncOptions());
    QCOMPARE(sync_->FBookName, old_book_);
    QCOMPARE(StoredBook(), std::optional<std::string>(old_book_));
  }

  void FileDialogIsSetUpForBooks() {
    TSyncOptionFm form;
    QCOMPARE(form.dlgOpen->windowTitle(), QString::fromUtf8("选择Quillo家庭理财5账簿"));
    QCOMPARE(form.dlgOpen->nameFilters(),
             QStringList{QString::fromUtf8("Quillo家庭理财5账簿(*.lf4)")});
    // The dialog accepts only a file that already exists.
    QCOMPARE(form.dlgOpen->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(form.dlgOpen->defaultSuffix(), QString("lf4"));
  }

  // "浏览" starts the file dialog in the folder of the book in the field; a
  // file dialog closed without a choice leaves the field as it was.
  void BrowseStartsAtTheFieldsBook() {
    TSyncOptionFm form;
    form.show();
    form.edtFileName->setText(QString::fromStdString(new_book_));
    QString start_folder;
    // The starting folder is read inside the watch, then the dialog is rejected, so the browse
    // click at the next step returns.
    auto watch = WhenModal<QFileDialog>([&start_folder](QFileDialog* open) {
      start_folder = open->directory().absolutePath();
      open->reject();
    });
    form.btnBrowseFile->click();
    // The file dialog starts in the folder of the path in the field, here the sandbox folder.
    QCOMPARE(start_folder, QString::fromStdString(sandbox_->Dir().Path()));
    QCOMPARE(form.edtFileName->text().toStdString(), new_book_);
    // Browsing alone never touches the engine's book.
    QCOMPARE(sync_->FBookName, old_book_);
  }

 private:
  // Dropped in reverse order by cleanup, with the engine cleared as current first.
  std::unique_ptr<ShellSandbox> sandbox_;
  std::unique_ptr<ScopedScriptedHost> host_;
  std::unique_ptr<TSynchronize> sync_;
  // Both books are real files in the sandbox folder, written by init.
  std::string old_book_;
  std::string new_book_;
};

static RegisterShellTest<SyncOptionFormTest> register_sync_option_form;

}  // namespace quillo::test

#include "sync_option_form_test.moc"
