#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "platform/ui_host.h"

class QCheckBox;
class QFileDialog;
class QLabel;
class QListWidget;
class QPushButton;

namespace quillo {

// The account pairing dialog: a check list of the accounts that may take
// part in the sync, and the option to copy a new closing-price file to the
// device. The ticks go back to the caller only on OK; the closing-price
// option writes the run's price file path at once.
class TSelectSyncAcctFm : public QDialog {
 public:
  // `price_file` is the run's closing-price file path; it must outlive the
  // dialog.
  TSelectSyncAcctFm(const std::vector<AcctChoice>& accounts, std::string& price_file,
                    QWidget* parent = nullptr);

  // The lines with the ticks as they stand now.
  std::vector<AcctChoice> Choices() const;
  // 1 after OK, else 0.
  int Tag() const { return tag_; }

  QLabel* lblSelectAcct;
  QListWidget* clSyncAcct;
  QCheckBox* cbCopyPrice;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QFileDialog* dlgOpen;

  // The closing-price option was clicked: a tick asks for the file (a
  // cancelled choice takes the tick away again), no tick forgets it.
  void cbCopyPriceClick();

 private:
  std::string& price_file_;
  int tag_ = 0;
};

// Shows the dialog modally; true on OK, with the ticks written to `accounts`.
bool ShowSelectSyncAcct(std::vector<AcctChoice>& accounts, std::string& price_file);

}  // namespace quillo
