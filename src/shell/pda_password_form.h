#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillo {

// The most a handheld password can hold: the characters (UTF-16 units) of the
// handheld file's password field, so that every password the handheld
// accepts can be typed here.
inline constexpr int kPDAPasswordMaxChars = 24;

// The handheld password prompt. It never checks the password itself: it only
// hands the typed text to the run.
class TPDAPasswordFm : public QDialog {
 public:
  explicit TPDAPasswordFm(QWidget* parent = nullptr);
  ~TPDAPasswordFm() override;

  QLabel* RzLabel3;
  QLabel* RzLabel4;
  QLabel* RzLabel2;
  QLineEdit* edPwd;
  QPushButton* RzButton1;
  QPushButton* RzButton2;

 protected:
  void showEvent(QShowEvent* event) override;
  // The dialog sees key presses before its controls: Enter anywhere confirms,
  // Esc anywhere cancels.
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The dialog while AskPDAPassword shows it, else nullptr.
TPDAPasswordFm* PDAPasswordFm();

// Shows the prompt modally. Confirmed: `text` := the typed password, result 1.
// Cancelled (button, Esc or close box): `text` unchanged, result 2.
int AskPDAPassword(std::string& text);

}  // namespace quillo
