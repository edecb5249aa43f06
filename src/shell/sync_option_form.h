#pragma once

#include <QDialog>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillo {

// The book choice dialog: names the desktop book that the sync works on.
// Confirming an existing file stores it through the current TSynchronize.
class TSyncOptionFm : public QDialog {
 public:
  explicit TSyncOptionFm(QWidget* parent = nullptr);

  // Set when the user confirmed an existing book.
  bool Confirmed() const { return confirmed_; }

  QLabel* lblDesc;
  QLineEdit* edtFileName;
  QPushButton* btnBrowseFile;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QFileDialog* dlgOpen;

  void BrowseFile();
  void Confirm();

 private:
  bool confirmed_ = false;
};

// Shows the book choice dialog modally; true when the user confirmed an
// existing book.
bool ShowSyncOptions(QWidget* parent = nullptr);

}  // namespace quillo
