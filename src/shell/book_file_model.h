#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

namespace quillo {

// The book file dialog's view of the file system as a Chinese desktop shows
// it: sizes in whole KB, "文件夹" and "<SUFFIX> 文件" as types, dates in the
// Chinese short form, and the column titles of such a desktop. Qt's own model
// gives sizes, dates and types (its MIME database's English names) in the
// locale Qt takes from the system, whatever the interface language is. Goes over the file
// dialog's QFileSystemModel through QFileDialog::setProxyModel.
class TBookFileModel : public QIdentityProxyModel {
  Q_OBJECT

 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  enum Column { kName = 0, kSize = 1, kType = 2, kModified = 3 };

  // A file's size as the size column shows it: whole kilobytes, rounded up,
  // with grouped digits ("1 KB" for a byte, "5,120 KB" for 5 MB).
  static QString SizeText(qint64 bytes);

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
};

// Makes `dialog` Qt's own file dialog (a desktop's native one would show
// neither these texts nor these columns) over a TBookFileModel, with the
// detail columns as wide as their values and the name taking the rest.
void UseBookFileModel(QFileDialog* dialog);

}  // namespace quillo
