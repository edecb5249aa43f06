#include "shell/qt_ui_host.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <exception>

#include "shell/pda_password_form.h"
#include "shell/select_sync_acct_form.h"
#include "shell/shell_font.h"

namespace quillo {
namespace {

constexpr int kButtonBits = 0x0F;
constexpr int kIconBits = 0xF0;

QString BoxText(const std::string& text) {
  QString result = QString::fromStdString(text);
  result.replace("\r\n", "\n");
  result.replace('\r', '\n');
  return result;
}

QMessageBox::Icon BoxIcon(int flags) {
  switch (flags & kIconBits) {
    case kMbIconStop:
      return QMessageBox::Critical;
    case kMbIconQuestion:
      return QMessageBox::Question;
    case kMbIconExclamation:
      return QMessageBox::Warning;
    case 64:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

std::unique_ptr<QMessageBox> BuildMessageBox(const std::string& text, const std::string& caption,
                                             int flags, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setFont(ShellFont());
  box->setWindowTitle(QString::fromStdString(caption));
  box->setText(BoxText(text));
  box->setIcon(BoxIcon(flags));
  // The buttons carry the texts of a Chinese desktop, whatever Qt's own
  // translations say.
  auto add = [&box](QMessageBox::StandardButton which, const char* label) {
    box->addButton(which)->setText(QString::fromUtf8(label));
  };
  switch (flags & kButtonBits) {
    case 1:
      add(QMessageBox::Ok, "确定");
      add(QMessageBox::Cancel, "取消");
      box->setDefaultButton(QMessageBox::Ok);
      box->setEscapeButton(QMessageBox::Cancel);
      break;
    case 3:
      add(QMessageBox::Yes, "是(&Y)");
      add(QMessageBox::No, "否(&N)");
      add(QMessageBox::Cancel, "取消");
      box->setDefaultButton(QMessageBox::Yes);
      box->setEscapeButton(QMessageBox::Cancel);
      break;
    case kMbYesNo:
      add(QMessageBox::Yes, "是(&Y)");
      add(QMessageBox::No, "否(&N)");
      // Esc and the close box answer No.
      box->setDefaultButton(QMessageBox::Yes);
      box->setEscapeButton(QMessageBox::No);
      break;
    default:
      add(QMessageBox::Ok, "确定");
      box->setDefaultButton(QMessageBox::Ok);
      box->setEscapeButton(QMessageBox::Ok);
      break;
  }
  return box;
}

int MessageBoxAnswer(const QMessageBox& box) {
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
      return kIdYes;
    case QMessageBox::No:
      return kIdNo;
    case QMessageBox::Cancel:
      return kIdCancel;
    default:
      return kIdOk;
  }
}

QtUiHost::QtUiHost() = default;

QtUiHost::~QtUiHost() {
  if (busy_) QApplication::restoreOverrideCursor();
}

int QtUiHost::MessageBox(const std::string& text, const std::string& caption, int flags) {
  auto box = BuildMessageBox(text, caption, flags, QApplication::activeWindow());
  box->exec();
  return MessageBoxAnswer(*box);
}

int QtUiHost::AskPassword(std::string& text) {
  return AskPDAPassword(text);
}

bool QtUiHost::AskAcctPairing(std::vector<AcctChoice>& accounts, std::string& price_file) {
  return ShowSelectSyncAcct(accounts, price_file);
}

void QtUiHost::SetBusyCursor(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtUiHost::SetStatusText(const std::string& text) {
  if (status_sink_) status_sink_(text);
}

void QtUiHost::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtUiHost::WaitForMessages(int timeout_ms) {
  // The timer bounds the wait: its expiry is an event that wakes the loop.
  QTimer wake;
  wake.setSingleShot(true);
  wake.start(timeout_ms < 0 ? 0 : timeout_ms);
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtUiHost::RunOnUiThread(const std::function<void()>& call) {
  if (QThread::currentThread() == ui_context_.thread()) {
    call();
    return;
  }
  // An exception of `call` must not unwind through the UI thread's event loop:
  // it is carried back and raised again on the calling thread.
  std::exception_ptr error;
  QMetaObject::invokeMethod(
      &ui_context_,
      [&call, &error] {
        try {
          call();
        } catch (...) {
          error = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (error) std::rethrow_exception(error);
}

}  // namespace quillo
