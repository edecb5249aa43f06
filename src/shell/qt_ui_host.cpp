#include "shell/qt_ui_host.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <exception>

#include "shell/pda_password_form.h"
#include "shell/select_sync_acct_form.h"
#include "shell/shell_font.h"
#include "shell/sync_report_form.h"

namespace quillo {
namespace {

constexpr int kButtonBits = 0x0F;
constexpr int kIconBits = 0xF0;
// Title bars of X11 window managers draw their caption in a bold face of
// 14 to 16 pixels, after a 16- to 24-pixel icon and before three buttons of
// up to 28 pixels, with some padding on either side.
constexpr int kTitleFontPixels = 16;
constexpr int kTitleBarFurniture = 24 + 3 * 28 + 2 * 16;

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

int MessageBoxWidthForCaption(const QString& caption) {
  QFont title = ShellFont();
  title.setPixelSize(kTitleFontPixels);
  title.setBold(true);
  return QFontMetrics(title).horizontalAdvance(caption) + kTitleBarFurniture;
}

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
  // The box sizes itself to its text, which may be much shorter than the
  // caption; an empty item across its layout keeps it wide enough for the
  // caption. (The layout is final here: setting the icon would rebuild it.)
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    grid->addItem(new QSpacerItem(MessageBoxWidthForCaption(box->windowTitle()), 0,
                                  QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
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

int QtUiHost::MessageBoxWithReport(const std::string& text, const std::string& caption, int flags,
                                   const std::vector<std::string>& report) {
  auto box = BuildMessageBox(text, caption, flags, QApplication::activeWindow());
  AddReportButton(*box, report);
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
