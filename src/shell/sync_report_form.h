#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class QListWidget;
class QMessageBox;
class QPushButton;

namespace quillo {

// The report of a run as a plain list, one entry per line: what the run
// changed on each side, what it could not take over, and the conflicts. It
// opens from the "详细信息" button of the run's final box.
class TSyncReportFm : public QDialog {
 public:
  explicit TSyncReportFm(const std::vector<std::string>& report, QWidget* parent = nullptr);

  QListWidget* lbReport;
  QPushButton* btnClose;
};

// Adds the "详细信息" button to `box`: it opens the report over the box and
// leaves the box open. Returns the button.
QPushButton* AddReportButton(QMessageBox& box, const std::vector<std::string>& report);

}  // namespace quillo
