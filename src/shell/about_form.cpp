/*
 * Builds the fixed-size about dialog: the program's title, version, maker and two clickable links
 * laid out at set pixel positions on a framed panel. The constructor wires the OK button to accept
 * and each link's click to a slot that hands the link's text to the desktop. The dialog centres
 * itself each time it is shown.
 */
#include "shell/about_form.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "platform/app_title.h"
#include "shell/link_label.h"
#include "shell/shell_font.h"
#include "shell/shell_pictures.h"
#include "shell/window_placement.h"

namespace quillo {

TAboutFm::TAboutFm(QWidget* parent) : QDialog(parent) {
  setFont(ShellFont());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // Every child is placed by hand with setGeometry inside this fixed size, so moving or adding a
  // control means adjusting the coordinates.
  setFixedSize(312, 213);

  pnlMain = new QFrame(this);
  pnlMain->setFrameShape(QFrame::Box);
  pnlMain->setFrameShadow(QFrame::Plain);
  pnlMain->setGeometry(8, 8, 296, 158);

  imgIcon = new QLabel(pnlMain);
  imgIcon->setGeometry(14, 16, 32, 32);
  imgIcon->setPixmap(AppIconPixmap(32));

  lblProjectName = new QLabel(pnlMain);
  lblProjectName->setGeometry(60, 18, 226, 16);
  QFont bold = font();
  bold.setBold(true);
  lblProjectName->setFont(bold);
  lblVersion = new QLabel(QString::fromUtf8("版本: 2.11"), pnlMain);
  lblVersion->setGeometry(60, 42, 226, 16);
  lblCompany = new QLabel(QString::fromUtf8("Brellco 软件工作室  2026年12月"), pnlMain);
  lblCompany->setGeometry(60, 66, 226, 16);

  lblHomePage = new QLabel(QString::fromUtf8("主页:"), pnlMain);
  lblHomePage->setGeometry(60, 98, 64, 16);
  lblURL = new TLinkLabel("https://quillo.example", pnlMain);
  lblURL->setGeometry(124, 98, 166, 16);
  lblSupportURL = new QLabel(QString::fromUtf8("技术支持:"), pnlMain);
  lblSupportURL->setGeometry(60, 122, 64, 16);
  lblSupport = new TLinkLabel("support@quillo.example", pnlMain);
  lblSupport->setGeometry(124, 122, 166, 16);

  btnOk = new QPushButton(QString::fromUtf8("确定"), this);
  btnOk->setGeometry(116, 176, 80, 26);
  btnOk->setDefault(true);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(lblURL, &TLinkLabel::clicked, this, &TAboutFm::OpenHomePage);
  connect(lblSupport, &TLinkLabel::clicked, this, &TAboutFm::OpenSupportMail);

  // The window title and the bold name label both take their text from kAppTitle.
  lblProjectName->setText(QString::fromUtf8(kAppTitle));
  setWindowTitle(QString::fromUtf8("关于") + QString::fromUtf8(kAppTitle));
}

void TAboutFm::showEvent(QShowEvent* event) {
  // Centring follows the base show so that it acts on the window as it is shown.
  QDialog::showEvent(event);
  CenterOnScreen(this);
}

// A link that the desktop cannot open is not reported.
void TAboutFm::OpenHomePage() {
  QDesktopServices::openUrl(QUrl(lblURL->text()));
}

void TAboutFm::OpenSupportMail() {
  // The label shows a bare address; the mailto: prefix makes the desktop open a mail client.
  QDesktopServices::openUrl(QUrl("mailto:" + lblSupport->text()));
}

void ShowAbout(QWidget* parent) {
  // The form lives on the stack, and exec() blocks until it is closed.
  TAboutFm form(parent);
  form.exec();
}

}  // namespace quillo
