/*
 * Builds the book choice dialog at a fixed size, filling the path in from the current synchronizer
 * when there is one. Browse runs the file dialog from the typed path and puts the chosen file's
 * absolute path back into the edit. Confirm accepts only an existing file: it hands that file to
 * the synchronizer and sets the flag that ShowSyncOptions returns.
 */
#include "shell/sync_option_form.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/messages.h"
#include "platform/paths.h"
#include "shell/book_file_model.h"
#include "shell/shell_font.h"
#include "sync/synchronize.h"

namespace quillo {

TSyncOptionFm::TSyncOptionFm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("数据同步设置"));
  setFont(ShellFont());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(312, 153);

  lblDesc = new QLabel(QString::fromUtf8("请指定Quillo家庭理财5的账簿进行数据同步："), this);
  lblDesc->setGeometry(16, 24, 280, 16);
  edtFileName = new QLineEdit(this);
  edtFileName->setGeometry(16, 52, 208, 24);
  btnBrowseFile = new QPushButton(QString::fromUtf8("浏览"), this);
  btnBrowseFile->setGeometry(232, 51, 64, 26);
  btnOk = new QPushButton(QString::fromUtf8("确定"), this);
  btnOk->setGeometry(136, 108, 72, 26);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QString::fromUtf8("取消"), this);
  btnCancel->setGeometry(224, 108, 72, 26);

  dlgOpen = new QFileDialog(this, QString::fromUtf8("选择Quillo家庭理财5账簿"));
  dlgOpen->setNameFilter(QString::fromUtf8("Quillo家庭理财5账簿(*.lf4)"));
  dlgOpen->setDefaultSuffix("lf4");
  dlgOpen->setFileMode(QFileDialog::ExistingFile);
  dlgOpen->setAcceptMode(QFileDialog::AcceptOpen);
  dlgOpen->setSizeGripEnabled(true);
  UseBookFileModel(dlgOpen);

  connect(btnBrowseFile, &QPushButton::clicked, this, &TSyncOptionFm::BrowseFile);
  connect(btnOk, &QPushButton::clicked, this, &TSyncOptionFm::Confirm);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // CurrentSynchronize may return null; the edit then starts empty.
  if (TSynchronize* sync = CurrentSynchronize()) {
    edtFileName->setText(QString::fromStdString(sync->FBookName));
  }
}

void TSyncOptionFm::BrowseFile() {
  const QString current = edtFileName->text();
  // With an empty edit the file dialog opens wherever it was left last time.
  if (!current.isEmpty()) {
    const QFileInfo info(current);
    dlgOpen->setDirectory(info.absolutePath());
    dlgOpen->selectFile(info.fileName());
  }
  if (dlgOpen->exec() != QDialog::Accepted) return;
  const QStringList chosen = dlgOpen->selectedFiles();
  if (!chosen.isEmpty()) edtFileName->setText(QFileInfo(chosen.first()).absoluteFilePath());
}

void TSyncOptionFm::Confirm() {
  const std::string path = edtFileName->text().toStdString();
  // A missing file keeps the dialog open, puts focus back in the edit and leaves confirmed_ false.
  if (!FileExists(path)) {
    ShowMsg("指定账簿不存在！");
    edtFileName->setFocus(Qt::OtherFocusReason);
    return;
  }
  // With no current synchronizer the path is stored nowhere, yet the dialog still counts as
  // confirmed.
  if (TSynchronize* sync = CurrentSynchronize()) sync->SetSyncBookName(path);
  confirmed_ = true;
  accept();
}

bool ShowSyncOptions(QWidget* parent) {
  TSyncOptionFm form(parent);
  form.exec();
  // False after Cancel or closing the window, because only Confirm sets the flag.
  return form.Confirmed();
}

}  // namespace quillo
