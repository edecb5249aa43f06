// The handheld password prompt: what AskPDAPassword answers for each way the
// dialog closes, and the limit of the edit: as many characters as the
// handheld file's password holds.
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include "shell/pda_password_form.h"
#include "shell_test_support.h"
#include "shell_tests.h"

namespace quillo::test {

class PDAPasswordFormTest : public QObject {
  Q_OBJECT

 private slots:
  void EnterWithEmptyFieldConfirmsEmptyText() {
    bool focused = false;
    // The callback runs once the dialog is up; the edit must start with focus and no text, and
    // Return confirms.
    auto watch = WhenModal<TPDAPasswordFm>([&focused](TPDAPasswordFm* form) {
      focused = form->edPwd->hasFocus() && form->edPwd->text().isEmpty();
      QTest::keyClick(form->edPwd, Qt::Key_Return);
    });
    std::string text = "earlier";
    // A return of 1 means confirmed and 2 means cancelled; on confirmation the empty field
    // replaces the earlier text.
    QCOMPARE(AskPDAPassword(text), 1);
    QCOMPARE(text, std::string());
    QVERIFY(focused);
  }

  void TypedTextIsReturnedExactly() {
    auto watch = WhenModal<TPDAPasswordFm>([](TPDAPasswordFm* form) {
      TypeText(form->edPwd, "Ab c1");
      // Clicking RzButton1 confirms, and the text comes back unchanged, spaces and case included.
      form->RzButton1->click();
    });
    std::string text;
    QCOMPARE(AskPDAPassword(text), 1);
    QCOMPARE(text, std::string("Ab c1"));
  }

  // Enter confirms wherever the focus is, even on the cancel button.
  void EnterOnCancelButtonStillConfirms() {
    auto watch = WhenModal<TPDAPasswordFm>([](TPDAPasswordFm* form) {
      TypeText(form->edPwd, "pw");
      form->RzButton2->setFocus();
      // Key_Enter is pressed on the cancel button itself, yet the answer is 1 and the typed text
      // is returned.
      QTest::keyClick(form->RzButton2, Qt::Key_Enter);
    });
    std::string text;
    QCOMPARE(AskPDAPassword(text), 1);
    QCOMPARE(text, std::string("pw"));
  }

  void CancelWays_data() {
    QTest::addColumn<int>("way");
    // Each row picks one way to close the dialog: 0 for Esc, 1 for the close box, 2 for the cancel
    // button.
    QTest::newRow("Esc") << 0;
    QTest::newRow("close box") << 1;
    QTest::newRow("cancel button") << 2;
  }
  void CancelWays() {
    QFETCH(int, way);
    auto watch = WhenModal<TPDAPasswordFm>([way](TPDAPasswordFm* form) {
      TypeText(form->edPwd, "typed");
      if (way == 0) QTest::keyClick(form->edPwd, Qt::Key_Escape);
      if (way == 1) form->close();
      if (way == 2) form->RzButton2->click();
    });
    std::string text = "unchanged";
    // Every way of cancelling returns 2 and leaves the caller's text as it was; afterwards
    // PDAPasswordFm() is null.
    QCOMPARE(AskPDAPassword(text), 2);
    QCOMPARE(text, std::string("unchanged"));
    QVERIFY(PDAPasswordFm() == nullptr);
  }

  // Each prompt starts empty, whatever the previous one held.
  void EachPromptStartsEmpty() {
    // In the second round the edit must be empty even though the first round typed "secret".
    for (int round = 0; round < 2; ++round) {
      bool empty = false;
      auto watch = WhenModal<TPDAPasswordFm>([&empty](TPDAPasswordFm* form) {
        empty = form->edPwd->text().isEmpty();
        TypeText(form->edPwd, "secret");
        form->RzButton1->click();
      });
      std::string text;
      QCOMPARE(AskPDAPassword(text), 1);
      QVERIFY(empty);
    }
  }

  void CharacterLimit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // The limit counts characters, not bytes: 26 letters keep 24, 26 Chinese characters keep 24,
    // and the mixed row of 25 characters loses only its last one.
    QTest::newRow("single-byte") << "abcdefghijklmnopqrstuvwxyz"
                                 << "abcdefghijklmnopqrstuvwx";
    QTest::newRow("double-byte") << "中文密码测试中文密码测试中文密码测试中文密码测试多余"
                                 << "中文密码测试中文密码测试中文密码测试中文密码测试";
    QTest::newRow("mixed") << "a中文密码测试b中文密码测试c中文密码测试defg"
                           << "a中文密码测试b中文密码测试c中文密码测试def";
  }
  void CharacterLimit() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TPDAPasswordFm form;
    form.show();
    TypeText(form.edPwd, typed);
    QCOMPARE(form.edPwd->text(), kept);
    // Every row ends with exactly 24 characters in the edit.
    QCOMPARE(form.edPwd->text().size(), 24);
  }

  void TextIsMaskedWithStars() {
    TPDAPasswordFm form;
    QCOMPARE(form.edPwd->echoMode(), QLineEdit::Password);
    QCOMPARE(form.windowTitle(), QString::fromUtf8("密码检查"));
    QCOMPARE(form.size(), QSize(354, 176));
    form.show();
    // The password character is read from the edit's own style after show, and must be a star.
    QCOMPARE(
        form.edPwd->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, form.edPwd),
        int('*'));
  }
};

static RegisterShellTest<PDAPasswordFormTest> register_pda_password_form;

}  // namespace quillo::test

#include "pda_password_form_test.moc"
