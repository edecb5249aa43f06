#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace quillo {

class TLinkLabel;

// The about dialog: the tool's name and version and the maker's links.
class TAboutFm : public QDialog {
 public:
  explicit TAboutFm(QWidget* parent = nullptr);

  QFrame* pnlMain;
  QLabel* imgIcon;
  QLabel* lblProjectName;
  QLabel* lblVersion;
  QLabel* lblCompany;
  QLabel* lblHomePage;
  TLinkLabel* lblURL;
  QLabel* lblSupportURL;
  TLinkLabel* lblSupport;
  QPushButton* btnOk;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OpenHomePage();
  void OpenSupportMail();
};

// Shows the about dialog modally.
void ShowAbout(QWidget* parent = nullptr);

}  // namespace quillo
