#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quillo {

// Message-box flags as the ledger passes them around (the platform's values).
inline constexpr int kMbOk = 0;
inline constexpr int kMbYesNo = 4;
inline constexpr int kMbIconStop = 16;
inline constexpr int kMbIconQuestion = 32;
inline constexpr int kMbIconExclamation = 48;

// Message-box answers.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// One line of the account pairing list: the account's name and its tick.
struct AcctChoice {
  std::string name;
  bool checked = false;

  bool operator==(const AcctChoice&) const = default;
};

// Everything the sync engine asks of a user interface. The engine never calls a
// window directly: the Qt shell implements this with real dialogs, tests and the
// command-line front end with scripted answers.
//
// All calls except RunOnUiThread are made on the UI thread.
class UiHost {
 public:
  virtual ~UiHost() = default;

  // A modal message box; returns kIdOk, kIdYes or kIdNo.
  virtual int MessageBox(const std::string& text, const std::string& caption, int flags) = 0;
  // The same box with a detail below its text (the cause of a failure, in the
  // engine's or the system's words). A host that cannot show one shows the
  // box alone.
  virtual int MessageBoxWithDetail(const std::string& text, const std::string& caption, int flags,
                                   const std::string& detail) {
    (void)detail;
    return MessageBox(text, caption, flags);
  }

  // The final box of a run with the run's report behind a "详细信息" button
  // that shows `report` (one entry per line) as a plain list. A host that
  // cannot show one shows the box alone.
  virtual int MessageBoxWithReport(const std::string& text, const std::string& caption, int flags,
                                   const std::vector<std::string>& report) {
    (void)report;
    return MessageBox(text, caption, flags);
  }

  // The handheld password prompt: 1 with `text` set when confirmed, 2 (and
  // `text` untouched) when cancelled.
  virtual int AskPassword(std::string& text) = 0;

  // The account pairing dialog: shows `accounts` with their ticks, lets the
  // user change the ticks, and through its closing-price option sets or
  // clears `price_file` at once (also when the dialog is then cancelled).
  // True when confirmed, with the ticks in `accounts` as the user left them;
  // false when cancelled or closed.
  virtual bool AskAcctPairing(std::vector<AcctChoice>& accounts, std::string& price_file) = 0;

  virtual void SetBusyCursor(bool busy) = 0;
  virtual void SetStatusText(const std::string& text) = 0;

  // Runs whatever is pending (posted calls, window events) and returns.
  virtual void ProcessMessages() = 0;

  // Waits until something is pending or `timeout_ms` passed, then processes
  // what is pending. Waiting loops use this so they never spin the processor.
  virtual void WaitForMessages(int timeout_ms) = 0;

  // Called from a worker thread: runs `call` on the UI thread and returns only
  // after it ran (the synchronous hand-over of the transfer workers). Called on
  // the UI thread, it runs `call` at once.
  virtual void RunOnUiThread(const std::function<void()>& call) = 0;
};

// The process-wide UI host. Until one is installed, a host that answers every
// box with its default button and never blocks is used, so the core can run
// headless.
UiHost& CurrentUiHost();

// Installs `host` (not owned); nullptr restores the default host.
void SetCurrentUiHost(UiHost* host);

}  // namespace quillo
