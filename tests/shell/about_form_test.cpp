// The about dialog: its texts, and its two links handed to the desktop's URL
// handler (the home page as it reads, the support address as a new mail).
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "shell/about_form.h"
#include "shell/link_label.h"
#include "shell_test_support.h"
#include "shell_tests.h"

namespace quillo::test {

// Stands in for the desktop's browser and mail program.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  // URLs received, in the order they were opened.
  QList<QUrl> opened;

 public slots:
  // Registered by name through setUrlHandler, so it has to stay a slot called Open.
  void Open(const QUrl& url) { opened << url; }
};

class AboutFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test and sends http, https and mailto links to the recorder, so no real
  // browser or mail program opens.
  void init() {
    for (const char* scheme : {"http", "https", "mailto"}) {
      QDesktopServices::setUrlHandler(scheme, &recorder_, "Open");
    }
  }
  // Runs after each test and restores the handlers and empties the list, so each test counts only
  // its own links.
  void cleanup() {
    for (const char* scheme : {"http", "https", "mailto"}) {
      QDesktopServices::unsetUrlHandler(scheme);
    }
    recorder_.opened.clear();
  }

  void Texts() {
    TAboutFm form;
    QCOMPARE(form.windowTitle(), QString::fromUtf8("关于Quillo数据双向同步工具"));
    QCOMPARE(form.lblProjectName->text(), QString::fromUtf8("Quillo数据双向同步工具"));
    QCOMPARE(form.lblVersion->text(), QString::fromUtf8("版本: 2.11"));
    QCOMPARE(form.lblHomePage->text(), QString::fromUtf8("主页:"));
    QCOMPARE(form.lblSupportURL->text(), QString::fromUtf8("技术支持:"));
    QCOMPARE(form.btnOk->text(), QString::fromUtf8("确定"));
    QCOMPARE(form.size(), QSize(312, 213));
    QVERIFY(form.lblURL->font().underline());
    QCOMPARE(form.lblURL->cursor().shape(), Qt::PointingHandCursor);
  }

  void LinksOpenThroughTheDesktop() {
    TAboutFm form;
    form.show();
    QTest::mouseClick(form.lblURL, Qt::LeftButton);
    QTest::mouseClick(form.lblSupport, Qt::LeftButton);
    QCOMPARE(recorder_.opened.size(), 2);
    QCOMPARE(recorder_.opened[0], QUrl(form.lblURL->text()));
    // The support label shows the bare address, and clicking it opens that address with mailto: in
    // front.
    QCOMPARE(recorder_.opened[1], QUrl("mailto:" + form.lblSupport->text()));
  }

  void EscOrOkCloses_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc") << true;
    QTest::newRow("OK") << false;
  }
  void EscOrOkCloses() {
    QFETCH(bool, escape);
    bool closed_by_test = false;
    // WhenModal runs the callback when the TAboutFm dialog is shown modally. closed_by_test proves
    // that ShowAbout raised the dialog and returned after the callback closed it by Esc or OK.
    auto watch = WhenModal<TAboutFm>([escape, &closed_by_test](TAboutFm* form) {
      closed_by_test = true;
      if (escape) {
        QTest::keyClick(form, Qt::Key_Escape);
      } else {
        form->btnOk->click();
      }
    });
    ShowAbout();
    QVERIFY(closed_by_test);
  }

 private:
  UrlRecorder recorder_;
};

// Static registration adds this class to the shell test list when the program starts.
static RegisterShellTest<AboutFormTest> register_about_form;

}  // namespace quillo::test

#include "about_form_test.moc"
