/*
 * Shows sync report lines in a read-only, word-wrapped list with a close button below it.
 * AddReportButton puts a details button into a QMessageBox; the button opens this list modally
 * over the box and leaves the box open.
 */
#include "shell/sync_report_form.h"

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/shell_font.h"

namespace quillo {

TSyncReportFm::TSyncReportFm(const std::vector<std::string>& report, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("详细信息"));
  setFont(ShellFont());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // Only resized, not fixed: the layout lets the list grow with the window.
  resize(560, 320);

  lbReport = new QListWidget(this);
  lbReport->setWordWrap(true);
  // No selection and no focus, so the lines can only be read.
  lbReport->setSelectionMode(QAbstractItemView::NoSelection);
  lbReport->setFocusPolicy(Qt::NoFocus);
  for (const std::string& line : report) lbReport->addItem(QString::fromStdString(line));

  btnClose = new QPushButton(QString::fromUtf8("确定"), this);
  btnClose->setDefault(true);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbReport);
  layout->addWidget(btnClose, 0, Qt::AlignRight);
}

QPushButton* AddReportButton(QMessageBox& box, const std::vector<std::string>& report) {
  QPushButton* button = box.addButton(QString::fromUtf8("详细信息"), QMessageBox::ActionRole);
  // A button of the box closes it; this one only opens the list over it.
  QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
  // The report is copied into the lambda, so the caller's vector may go away before the click. The
  // box is the connection's context, so the lambda is dropped with the box.
  QObject::connect(button, &QAbstractButton::clicked, &box, [&box, report] {
    TSyncReportFm form(report, &box);
    form.exec();
  });
  return button;
}

}  // namespace quillo
