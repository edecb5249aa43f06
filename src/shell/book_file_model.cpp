/*
 * Reformats the size, type and date columns of a file dialog's QFileSystemModel and renames its
 * column headers through an identity proxy, so rows and indexes stay as the source gives them.
 * UseBookFileModel installs this proxy on a non-native dialog and sizes the header columns.
 */
#include "shell/book_file_model.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>

namespace quillo {

QString TBookFileModel::SizeText(qint64 bytes) {
  // Any remainder rounds up: 1 byte gives 1, 1024 gives 1, 1025 gives 2, and 0 gives 0.
  const qint64 kilobytes = bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
  return QLocale(QLocale::Chinese, QLocale::China).toString(kilobytes) + " KB";
}

QVariant TBookFileModel::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  // Roles other than display, the name column and a source that is not a QFileSystemModel all pass
  // through unchanged.
  if (files == nullptr || role != Qt::DisplayRole || index.column() == kName) {
    return QIdentityProxyModel::data(index, role);
  }
  const QModelIndex source = mapToSource(index);
  const QFileInfo info = files->fileInfo(source);
  const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
  switch (index.column()) {
    case kSize:
      // Folders show no size.
      if (info.isDir()) return QString();
      return SizeText(info.size());
    case kType:
      if (info.isDir()) return QString::fromUtf8("文件夹");
      if (info.suffix().isEmpty()) return QString::fromUtf8("文件");
      // The suffix is upper-cased: "report.csv" shows as "CSV 文件".
      return info.suffix().toUpper() + QString::fromUtf8(" 文件");
    case kModified:
      return chinese.toString(info.lastModified(), "yyyy/M/d H:mm");
    default:
      return QIdentityProxyModel::data(index, role);
  }
}

QVariant TBookFileModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only the horizontal display titles are replaced.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QIdentityProxyModel::headerData(section, orientation, role);
  }
  switch (section) {
    case kName:
      return QString::fromUtf8("名称");
    case kSize:
      return QString::fromUtf8("大小");
    case kType:
      return QString::fromUtf8("类型");
    case kModified:
      return QString::fromUtf8("修改日期");
    default:
      return QIdentityProxyModel::headerData(section, orientation, role);
  }
}

void UseBookFileModel(QFileDialog* dialog) {
  // A proxy model takes effect only in Qt's own dialog, so the native one is turned off first.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  // The dialog is the proxy's parent and so owns it.
  dialog->setProxyModel(new TBookFileModel(dialog));
  // Qt names the detail view "treeView"; the dialog has no other tree view.
  if (auto* view = dialog->findChild<QTreeView*>()) {
    QHeaderView* header = view->header();
    // Without this, the last column would stretch and the name column could not take the remaining
    // width.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(TBookFileModel::kName, QHeaderView::Stretch);
    for (int column : {TBookFileModel::kSize, TBookFileModel::kType, TBookFileModel::kModified}) {
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
  }
}

}  // namespace quillo
