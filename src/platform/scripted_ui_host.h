#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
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
    std::string detail;  // empty when the box had none
  };

  ScriptedUiHost();

  // Answers for yes/no boxes, taken in order; an empty queue answers No.
  void QueueYesNo(bool yes);
  // Answers for the password prompt, taken in order; an empty queue cancels.
  void QueuePassword(const std::string& text);
  void QueuePasswordCancel();

  const std::vector<Box>& Boxes() const { return boxes_; }
  const std::vector<std::string>& StatusTexts() const { return status_texts_; }
  bool Busy() const { return busy_; }
  int PasswordPrompts() const { return password_prompts_; }

  int MessageBox(const std::string& text, const std::string& caption, int flags) override;
  int MessageBoxWithDetail(const std::string& text, const std::string& caption, int flags,
                           const std::string& detail) override;
  int AskPassword(std::string& text) override;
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

  std::mutex mutex_;
  std::condition_variable posted_;
  std::condition_variable finished_;
  std::deque<Pending*> pending_;
};

}  // namespace quillo
