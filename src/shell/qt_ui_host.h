#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui_host.h"

class QMessageBox;
class QString;
class QWidget;

namespace quillo {

// A message box for the platform's flag values: the icon from the icon bits
// (16 stop, 32 question, 48 exclamation, 64 information), the buttons from the
// button bits (0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No), `caption` as
// its title. Carriage returns in `text` break lines. The box is at least
// MessageBoxWidthForCaption(caption) wide.
std::unique_ptr<QMessageBox> BuildMessageBox(const std::string& text, const std::string& caption,
                                             int flags, QWidget* parent = nullptr);

// The width a window needs for a desktop to show `caption` whole in its title
// bar: the caption in a bold title font a little larger than the windows'
// font, beside the window icon and the three title-bar buttons.
int MessageBoxWidthForCaption(const QString& caption);

// The answer (kIdOk, kIdCancel, kIdYes, kIdNo) for the button a box closed with.
int MessageBoxAnswer(const QMessageBox& box);

// The UI host of the windowed program. It must be created on the UI thread,
// after the application object.
class QtUiHost : public UiHost {
 public:
  QtUiHost();
  ~QtUiHost() override;
  QtUiHost(const QtUiHost&) = delete;
  QtUiHost& operator=(const QtUiHost&) = delete;

  // Where status texts go (the main window's status pane); may be empty.
  void SetStatusSink(std::function<void(const std::string&)> sink) {
    status_sink_ = std::move(sink);
  }

  int MessageBox(const std::string& text, const std::string& caption, int flags) override;
  int MessageBoxWithReport(const std::string& text, const std::string& caption, int flags,
                           const std::vector<std::string>& report) override;
  int AskPassword(std::string& text) override;
  bool AskAcctPairing(std::vector<AcctChoice>& accounts, std::string& price_file) override;
  void SetBusyCursor(bool busy) override;
  void SetStatusText(const std::string& text) override;
  void ProcessMessages() override;
  void WaitForMessages(int timeout_ms) override;
  void RunOnUiThread(const std::function<void()>& call) override;

  bool BusyCursorShown() const { return busy_; }

 private:
  // Lives on the UI thread; calls handed over from workers are queued to it.
  QObject ui_context_;
  std::function<void(const std::string&)> status_sink_;
  bool busy_ = false;
};

}  // namespace quillo
