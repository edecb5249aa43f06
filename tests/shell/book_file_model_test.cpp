// The book file dialog as a Chinese desktop shows it: Chinese column titles,
// sizes, types and dates, and detail columns wide enough for their values.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "shell/book_file_model.h"
#include "shell/sync_option_form.h"
#include "shell_test_support.h"
#include "shell_tests.h"

namespace quillo::test {

class BookFileModelTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // Each test gets a new sandbox, and init fills a folder with one subfolder and two files, so
    // the dialog lists exactly three rows, the count OpenOn waits for.
    sandbox_ = std::make_unique<ShellSandbox>();
    folder_ = QString::fromStdString(sandbox_->Dir().File("books"));
    // mkpath creates the books folder and its subfolder in one call.
    QDir().mkpath(folder_ + QString::fromUtf8("/备份"));
    // A book of 231.5 KB, changed at a fixed time.
    QFile book(folder_ + QString::fromUtf8("/我的家.lf4"));
    QVERIFY(book.open(QIODevice::WriteOnly));
    // 231 * 1024 + 512 = 237,056 bytes, which SizeText rounds up to 232 KB, the text
    // ShowsTheFolderInChinese expects.
    book.write(QByteArray(231 * 1024 + 512, 'x'));
    // The file is still open when its time is set; a fixed time gives the date column a known
    // expected text.
    QVERIFY(book.setFileTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6)),
                             QFileDevice::FileModificationTime));
    book.close();
    QFile note(folder_ + QString::fromUtf8("/说明"));
    QVERIFY(note.open(QIODevice::WriteOnly));
    // Seven bytes round up to 1 KB, and with no extension the type column shows the plain file
    // type.
    note.write("1234567");
    note.close();
  }
  // Resetting the sandbox removes the folder before the next init builds it again.
  void cleanup() { sandbox_.reset(); }

  // Sizes count whole kilobytes, rounded up, with grouped digits.
  void SizesInKilobytes_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << qint64(0) << QString("0 KB");
    QTest::newRow("one byte") << qint64(1) << QString("1 KB");
    // Traced: 1024 bytes is exactly one kilobyte, while 1025 needs a second one, so it shows 2 KB;
    // 5 MiB is 5120 KB and gets a group separator.
    QTest::newRow("exactly 1 KB") << qint64(1024) << QString("1 KB");
    QTest::newRow("a byte more") << qint64(1025) << QString("2 KB");
    QTest::newRow("grouped") << qint64(5 * 1024 * 1024) << QString("5,120 KB");
  }
  void SizesInKilobytes() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(TBookFileModel::SizeText(bytes), text);
  }

  void ShowsTheFolderInChinese() {
    TSyncOptionFm form;
    QTreeView* view = OpenOn(form);
    QAbstractItemModel* model = view->model();
    QStringList titles;
    // Only the first four header titles are compared.
    for (int c = 0; c < 4; ++c) titles << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{"名称", "大小", "类型", "修改日期"}));

    // QTRY_COMPARE retries because the rows fill in after the dialog is shown; until then RowTexts
    // returns an empty list.
    QTRY_COMPARE(RowTexts(view, QString::fromUtf8("我的家.lf4")),
                 (QStringList{"我的家.lf4", "232 KB", "LF4 文件", "2026/3/4 5:06"}));
    QTRY_COMPARE(RowTexts(view, QString::fromUtf8("备份")).mid(0, 3),
                 (QStringList{"备份", "", "文件夹"}));
    QTRY_COMPARE(RowTexts(view, QString::fromUtf8("说明")).mid(0, 3),
                 (QStringList{"说明", "1 KB", "文件"}));
    // Four-digit year, then month and day without a leading zero, an hour without a leading zero
    // and a two-digit minute.
    const QRegularExpression chinese_date("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}$");
    QVERIFY(chinese_date.match(RowTexts(view, QString::fromUtf8("备份")).value(3)).hasMatch());
  }

  // No value is cut short: each detail column is as wide as its longest text
  // plus the margins the view draws it with.
  void DetailColumnsFitTheirValues() {
    TSyncOptionFm form;
    QTreeView* view = OpenOn(form);
    // Measuring waits until the size text is present, so the widths are taken from real values and
    // not from empty cells.
    QTRY_COMPARE(RowTexts(view, QString::fromUtf8("我的家.lf4")).value(1), QString("232 KB"));
    const QFontMetrics metrics(view->font());
    // Each side gets the style's focus-frame horizontal margin plus one pixel.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    QAbstractItemModel* model = view->model();
    for (int column = 1; column < 4; ++column) {
      int widest = 0;
      for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QString text = model->index(row, column, view->rootIndex()).data().toString();
        widest = std::max(widest, metrics.horizontalAdvance(text) + margins);
      }
      // The column widths can still change after the rows arrive, so the check retries; on failure
      // the message gives the column, its width and the width needed.
      QTRY_VERIFY2(view->columnWidth(column) >= widest,
                   qPrintable(QString("column %1: %2 < %3")
                                  .arg(column)
                                  .arg(view->columnWidth(column))
                                  .arg(widest)));
    }
    // The name column must also stay wider than the size column.
    QVERIFY(view->columnWidth(0) > view->columnWidth(1));
  }

 private:
  // The dialog shown (not modal) on the test folder, its detail view loaded.
  QTreeView* OpenOn(TSyncOptionFm& form) {
    // The dialog is shown with show(), not exec(), so the test goes on while it is open.
    QFileDialog* dialog = form.dlgOpen;
    // The filter "*" lets the extensionless file be listed beside the .lf4 book.
    dialog->setNameFilter("*");
    dialog->setDirectory(folder_);
    dialog->resize(560, 360);
    dialog->show();
    auto* view = dialog->findChild<QTreeView*>();
    // The checks run inside a void lambda because QVERIFY and QTRY_COMPARE return on failure, and
    // OpenOn itself returns a pointer.
    [&] {
      QVERIFY(view != nullptr);
      QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 3);
    }();
    return view;
  }

  // Finds the row whose first column equals name under the view's root and returns its four texts;
  // with no match it returns an empty list.
  static QStringList RowTexts(QTreeView* view, const QString& name) {
    QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
      if (model->index(row, 0, view->rootIndex()).data().toString() != name) continue;
      QStringList texts;
      for (int c = 0; c < 4; ++c)
        texts << model->index(row, c, view->rootIndex()).data().toString();
      return texts;
    }
    return {};
  }

  std::unique_ptr<ShellSandbox> sandbox_;
  QString folder_;
};

static RegisterShellTest<BookFileModelTest> register_book_file_model;

}  // namespace quillo::test

#include "book_file_model_test.moc"
