#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui_host.h"

namespace quillo {

// A UI host without windows: answers come from queues filled beforehand, and
// everything shown is recorded. Used by the tests and the command-line front
// end. The thread that creates it is its UI thread.
class ScriptedUiHost : public UiHost {
 public:
  struct Box {
    std::string text;
    std::string caption;
    int flags = 0;
    std::string detail;               // empty when the box had none
    std::vector<std::string> report;  // the run's report behind the box, if any
  };

  // How the account pairing dialog is answered: the ticks it came with, every
  // line, no line, or the lines of the names given (SetPairingNames).
  enum class PairingTicks { kAsListed, kAll, kNone, kNamed };

  ScriptedUiHost();

  // Answers for yes/no boxes, taken in order; an empty queue answers No.
  void QueueYesNo(bool yes);
  // Answers for the password prompt, taken in order; an empty queue cancels.
  void QueuePassword(const std::string& text);
  void QueuePasswordCancel();
  // The answer to questions once the queue is empty (No unless set).
  void SetDefaultYesNo(bool yes) { default_yes_ = yes; }

  // The account pairing dialog is confirmed with these ticks (kAsListed unless
  // set) or cancelled.
  void SetPairingTicks(PairingTicks ticks) { pairing_ticks_ = ticks; }
  // Ticks exactly the lines of these names (PairingTicks::kNamed). A name
  // that is no line of the list makes the dialog raise an error naming it.
  void SetPairingNames(std::vector<std::string> names);
  void SetPairingCancel(bool cancel) { pairing_cancel_ = cancel; }
  // The dialog's closing-price option is ticked and this file chosen.
  void SetPairingPriceFile(const std::string& path) { pairing_price_file_ = path; }

  const std::vector<Box>& Boxes() const { return boxes_; }
  const std::vector<std::string>& StatusTexts() const { return status_texts_; }
  bool Busy() const { return busy_; }
  int PasswordPrompts() const { return password_prompts_; }
  // Every account list the pairing dialog was shown, with the ticks it came
  // with.
  const std::vector<std::vector<AcctChoice>>& PairingLists() const { return pairing_lists_; }

  int MessageBox(const std::string& text, const std::string& caption, int flags) override;
  int MessageBoxWithDetail(const std::string& text, const std::string& caption, int flags,
                           const std::string& detail) override;
  int MessageBoxWithReport(const std::string& text, const std::string& caption, int flags,
                           const std::vector<std::string>& report) override;
  int AskPassword(std::string& text) override;
  bool AskAcctPairing(std::vector<AcctChoice>& accounts, std::string& price_file) override;
  void SetBusyCursor(bool busy) override;
  void SetStatusText(const std::string& text) override;
  void ProcessMessages() override;
  void WaitForMessages(int timeout_ms) override;
  void RunOnUiThread(const std::function<void()>& call) override;

 private:
  struct Pending {
    std::function<void()> call;
    bool done = false;
  };

  std::thread::id ui_thread_;
  std::deque<bool> yes_no_;
  std::deque<std::pair<bool, std::string>> passwords_;
  std::vector<Box> boxes_;
  std::vector<std::string> status_texts_;
  bool busy_ = false;
  int password_prompts_ = 0;
  bool default_yes_ = false;
  PairingTicks pairing_ticks_ = PairingTicks::kAsListed;
  std::vector<std::string> pairing_names_;
  bool pairing_cancel_ = false;
  std::optional<std::string> pairing_price_file_;
  std::vector<std::vector<AcctChoice>> pairing_lists_;

  std::mutex mutex_;
  std::condition_variable posted_;
  std::condition_variable finished_;
  std::deque<Pending*> pending_;
};

}  // namespace quillo
