/*
 * Builds the fixed-size password dialog and runs it modally through AskPDAPassword. AskPDAPassword
 * publishes the dialog in g_password_form only for the length of exec(), so PDAPasswordFm() can
 * reach it then. Each show clears the field and puts the focus in it, so an earlier password is
 * never offered again. An event filter on the dialog, the edit and both buttons turns Enter into
 * accept and Esc into reject before any control acts on the key.
 */
#include "shell/pda_password_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/shell_font.h"
#include "shell/window_placement.h"

namespace quillo {
namespace {

TPDAPasswordFm* g_password_form = nullptr;

}  // namespace

TPDAPasswordFm::TPDAPasswordFm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("密码检查"));
  setFont(ShellFont());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(354, 176);

  RzLabel3 = new QLabel(QString::fromUtf8("PDA账薄设有密码，请输入正确的密码。"), this);
  RzLabel3->setGeometry(40, 24, 300, 16);
  RzLabel4 = new QLabel(QString::fromUtf8("输入时请注意大小写和空格。"), this);
  RzLabel4->setGeometry(40, 46, 300, 16);
  RzLabel2 = new QLabel(QString::fromUtf8("密码"), this);
  RzLabel2->setGeometry(40, 87, 40, 16);

  edPwd = new QLineEdit(this);
  edPwd->setGeometry(84, 82, 200, 24);
  edPwd->setEchoMode(QLineEdit::Password);
  edPwd->setStyleSheet("lineedit-password-character: 42;");  // '*'
  // Qt counts this limit in UTF-16 units, the same units the constant is defined in.
  edPwd->setMaxLength(kPDAPasswordMaxChars);
  RzLabel2->setBuddy(edPwd);

  RzButton1 = new QPushButton(QString::fromUtf8("确定"), this);
  RzButton1->setGeometry(160, 130, 80, 26);
  RzButton2 = new QPushButton(QString::fromUtf8("取消"), this);
  RzButton2->setGeometry(252, 130, 80, 26);
  // With auto-default off, no button becomes the default when it takes the focus, so Enter is
  // handled only by the event filter.
  for (QPushButton* button : {RzButton1, RzButton2}) button->setAutoDefault(false);
  connect(RzButton1, &QPushButton::clicked, this, &QDialog::accept);
  connect(RzButton2, &QPushButton::clicked, this, &QDialog::reject);

  setTabOrder(edPwd, RzButton1);
  setTabOrder(RzButton1, RzButton2);
  for (QWidget* watched : {static_cast<QWidget*>(this), static_cast<QWidget*>(edPwd),
                           static_cast<QWidget*>(RzButton1), static_cast<QWidget*>(RzButton2)}) {
    watched->installEventFilter(this);
  }
}

TPDAPasswordFm::~TPDAPasswordFm() {
  // The global pointer is cleared if it still names this dialog, so it never points at a destroyed
  // form.
  if (g_password_form == this) g_password_form = nullptr;
}

void TPDAPasswordFm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CenterOnScreen(this);
  edPwd->clear();
  edPwd->setFocus(Qt::OtherFocusReason);
}

bool TPDAPasswordFm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      accept();
      // Returning true consumes the key, so the edit or a focused button never acts on it as well.
      return true;
    }
    if (key == Qt::Key_Escape) {
      reject();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

TPDAPasswordFm* PDAPasswordFm() {
  return g_password_form;
}

int AskPDAPassword(std::string& text) {
  // The dialog is parented to the active window so it stays over it, and it lives on the stack
  // only for this call.
  TPDAPasswordFm form(QApplication::activeWindow());
  g_password_form = &form;
  const bool confirmed = form.exec() == QDialog::Accepted;
  g_password_form = nullptr;
  // Any rejection gives result 2 and leaves `text` unchanged.
  if (!confirmed) return 2;
  text = form.edPwd->text().toStdString();
  return 1;
}

}  // namespace quillo
