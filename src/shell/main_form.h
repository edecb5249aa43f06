#pragma once

#include <QMainWindow>
#include <memory>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;

namespace quillo {

class TFileCopyAnimation;
class TSettings;
class TSynchronize;
class TWrapLabel;

// The main window: one button that starts a sync run, the run's status texts,
// and a busy state that keeps a second run, the menu commands and closing
// away while a run is in progress. It owns the process-wide settings and the
// sync engine, and sets and clears both process-wide references.
class TMainForm : public QMainWindow {
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Puts `text` into the status pane, repaints at once and lets the user
  // interface process what is pending.
  void ShowStatusText(const std::string& text);

  // The sync button: asks for a book when the stored one is missing, then
  // runs a sync with the window busy.
  void btnSyncClick();
  // The menu commands; each does nothing while a run is in progress.
  void mnuSyncOptionsClick();
  void mnuExitClick();
  void mnuAboutClick();

  bool Busy() const { return FBusy; }
  TSynchronize& Synchronize() { return *sync_; }
  TSettings& Settings() { return *settings_; }

  TFileCopyAnimation* aniCopy;
  QPushButton* btnSync;
  QFrame* bvlLine;
  QLabel* lblDesc;
  TWrapLabel* lblDescDetail;
  TWrapLabel* RzLabel1;
  QLabel* imgPicture;
  QLabel* StatusPanel;
  QMenu* mnuTools;
  QAction* mnuSyncOptions;
  QAction* mnuExit;
  QMenu* mnuHelp;
  QAction* mnuAbout;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetBusy(bool busy);
  void ShowRunError(const std::string& message);

  bool FBusy = false;
  std::unique_ptr<TSettings> settings_;
  std::unique_ptr<TSynchronize> sync_;
};

}  // namespace quillo
