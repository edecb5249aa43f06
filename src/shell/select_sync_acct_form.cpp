/*
 * Builds the account pairing dialog at fixed positions, fills the check list from the caller's
 * choices and hands the ticks back through Choices, which ShowSelectSyncAcct copies out only when
 * the OK handler has set the tag. The closing-price checkbox opens a modal file chooser and writes
 * its result straight into the caller's price_file string through the stored reference. So that
 * path can already have changed even if the dialog is then cancelled.
 */
#include "shell/select_sync_acct_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "shell/shell_font.h"

namespace quillo {

TSelectSyncAcctFm::TSelectSyncAcctFm(const std::vector<AcctChoice>& accounts,
                                     std::string& price_file, QWidget* parent)
    : QDialog(parent), price_file_(price_file) {
  setWindowTitle(QString::fromUtf8("选择同步账户"));
  setFont(ShellFont());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // Every child below is placed with setGeometry and no layout, so any new or resized widget must
  // fit these 412 by 213 pixels by hand.
  setFixedSize(412, 213);

  lblSelectAcct = new QLabel(QString::fromUtf8("请指定今后需要同步的账户："), this);
  QPalette blue = lblSelectAcct->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  lblSelectAcct->setPalette(blue);
  lblSelectAcct->setGeometry(12, 10, 300, 16);

  clSyncAcct = new QListWidget(this);
  clSyncAcct->setGeometry(12, 30, 292, 150);
  for (const AcctChoice& account : accounts) {
    auto* line = new QListWidgetItem(QString::fromStdString(account.name), clSyncAcct);
    // Without ItemIsUserCheckable the box would show but clicking would not toggle it.
    line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    line->setCheckState(account.checked ? Qt::Checked : Qt::Unchecked);
  }

  cbCopyPrice = new QCheckBox(QString::fromUtf8("拷贝新的收盘价文件到移动设备"), this);
  cbCopyPrice->setGeometry(12, 186, 292, 20);
  cbCopyPrice->setChecked(false);

  btnOk = new QPushButton(QString::fromUtf8("确定"), this);
  btnOk->setGeometry(318, 30, 80, 26);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QString::fromUtf8("取消"), this);
  btnCancel->setGeometry(318, 64, 80, 26);

  dlgOpen = new QFileDialog(this, QString::fromUtf8("选择收盘价文件"));
  dlgOpen->setNameFilter(QString::fromUtf8("收盘价文件(*.txt *.xml)"));
  dlgOpen->setDefaultSuffix("txt");
  dlgOpen->setFileMode(QFileDialog::ExistingFile);
  dlgOpen->setAcceptMode(QFileDialog::AcceptOpen);
  // The program's own dialog on every desktop, as for the book: Chinese texts
  // whatever the desktop's file chooser speaks, and the same window to script.
  dlgOpen->setOption(QFileDialog::DontUseNativeDialog, true);

  connect(cbCopyPrice, &QCheckBox::clicked, this, &TSelectSyncAcctFm::cbCopyPriceClick);
  connect(btnOk, &QPushButton::clicked, this, [this] {
    // The tag is set before accept so that Tag reads 1 once exec returns; Cancel and the title-bar
    // close button leave it at 0.
    tag_ = 1;
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::vector<AcctChoice> TSelectSyncAcctFm::Choices() const {
  std::vector<AcctChoice> choices;
  for (int i = 0; i < clSyncAcct->count(); ++i) {
    const QListWidgetItem* line = clSyncAcct->item(i);
    choices.push_back({line->text().toStdString(), line->checkState() == Qt::Checked});
  }
  return choices;
}

void TSelectSyncAcctFm::cbCopyPriceClick() {
  if (!cbCopyPrice->isChecked()) {
    price_file_.clear();
    return;
  }
  QStringList chosen;
  // A cancelled chooser leaves `chosen` empty and takes the same path as an empty selection.
  if (dlgOpen->exec() == QDialog::Accepted) chosen = dlgOpen->selectedFiles();
  if (chosen.isEmpty()) {
    // Removes the tick again so the checkbox never shows ticked while no file is stored.
    cbCopyPrice->setChecked(false);
    price_file_.clear();
    return;
  }
  // Stored as an absolute path, so it does not depend on the working folder of later steps.
  price_file_ = QFileInfo(chosen.first()).absoluteFilePath().toStdString();
}

bool ShowSelectSyncAcct(std::vector<AcctChoice>& accounts, std::string& price_file) {
  TSelectSyncAcctFm form(accounts, price_file, QApplication::activeWindow());
  form.exec();
  // On Cancel `accounts` stays as it was, though `price_file` may already hold what the checkbox
  // chose.
  if (form.Tag() <= 0) return false;
  accounts = form.Choices();
  return true;
}

}  // namespace quillo
