/*
 * Answers UiHost calls from queues filled in advance and records every box, status text and
 * pairing list it is shown. MessageBox is the one place where a box is recorded and a yes/no
 * answer taken; the detail and report variants call it and then fill in the box it just appended.
 * A worker's RunOnUiThread puts a stack-held Pending on a shared queue under the mutex and sleeps
 * until ProcessMessages or WaitForMessages, running on the creating thread, has run it and marked
 * it done.
 */
#include "platform/scripted_ui_host.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace quillo {

// The creating thread becomes the UI thread; RunOnUiThread compares the caller's thread against
// it.
ScriptedUiHost::ScriptedUiHost() : ui_thread_(std::this_thread::get_id()) {}

void ScriptedUiHost::QueueYesNo(bool yes) {
  yes_no_.push_back(yes);
}

void ScriptedUiHost::QueuePassword(const std::string& text) {
  passwords_.emplace_back(true, text);
}

void ScriptedUiHost::QueuePasswordCancel() {
  passwords_.emplace_back(false, std::string());
}

int ScriptedUiHost::MessageBox(const std::string& text, const std::string& caption, int flags) {
  boxes_.push_back({text, caption, flags, "", {}});
  // Only the low four bits hold the button set: kMbYesNo | kMbIconQuestion is 36, and 36 & 0xF is
  // 4, so it is a question; kMbIconStop alone gives 0 and is answered with OK.
  if ((flags & 0xF) != kMbYesNo) return kIdOk;
  bool yes = default_yes_;
  if (!yes_no_.empty()) {
    yes = yes_no_.front();
    yes_no_.pop_front();
  }
  return yes ? kIdYes : kIdNo;
}

int ScriptedUiHost::MessageBoxWithDetail(const std::string& text, const std::string& caption,
                                         int flags, const std::string& detail) {
  const int answer = MessageBox(text, caption, flags);
  // back() is the box that MessageBox appended just above.
  boxes_.back().detail = detail;
  return answer;
}

int ScriptedUiHost::MessageBoxWithReport(const std::string& text, const std::string& caption,
                                         int flags, const std::vector<std::string>& report) {
  const int answer = MessageBox(text, caption, flags);
  boxes_.back().report = report;
  return answer;
}

int ScriptedUiHost::AskPassword(std::string& text) {
  ++password_prompts_;
  // An empty queue and a queued cancel both return 2 and leave `text` as it was.
  if (passwords_.empty()) return 2;
  auto [confirmed, typed] = passwords_.front();
  passwords_.pop_front();
  if (!confirmed) return 2;
  text = typed;
  return 1;
}

void ScriptedUiHost::SetPairingNames(std::vector<std::string> names) {
  pairing_names_ = std::move(names);
  pairing_ticks_ = PairingTicks::kNamed;
}

bool ScriptedUiHost::AskAcctPairing(std::vector<AcctChoice>& accounts, std::string& price_file) {
  // The list is recorded before any tick is changed, and the price file is set before the cancel
  // check, so both happen even when the dialog is cancelled.
  pairing_lists_.push_back(accounts);
  if (pairing_price_file_) price_file = *pairing_price_file_;
  if (pairing_cancel_) return false;
  // Every name is checked before any tick changes, so an unknown name throws and leaves `accounts`
  // untouched.
  if (pairing_ticks_ == PairingTicks::kNamed) {
    for (const std::string& name : pairing_names_) {
      const bool listed =
          std::any_of(accounts.begin(), accounts.end(),
                      [&name](const AcctChoice& line) { return line.name == name; });
      if (!listed) throw std::runtime_error("同步账户列表中没有账户：" + name);
    }
  }
  for (AcctChoice& line : accounts) {
    switch (pairing_ticks_) {
      case PairingTicks::kAsListed:
        break;
      case PairingTicks::kAll:
        line.checked = true;
        break;
      case PairingTicks::kNone:
        line.checked = false;
        break;
      case PairingTicks::kNamed:
        line.checked = std::find(pairing_names_.begin(), pairing_names_.end(), line.name) !=
                       pairing_names_.end();
        break;
    }
  }
  return true;
}

void ScriptedUiHost::SetBusyCursor(bool busy) {
  busy_ = busy;
}

void ScriptedUiHost::SetStatusText(const std::string& text) {
  status_texts_.push_back(text);
}

void ScriptedUiHost::ProcessMessages() {
  for (;;) {
    Pending* next = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) return;
      next = pending_.front();
      pending_.pop_front();
    }
    // The call runs without the lock, so other workers can queue meanwhile; its own worker keeps
    // sleeping because done is still false.
    next->call();
    {
      std::lock_guard lock(mutex_);
      // done is set under the mutex so that the worker's wait predicate sees it.
      next->done = true;
    }
    finished_.notify_all();
  }
}

void ScriptedUiHost::WaitForMessages(int timeout_ms) {
  {
    std::unique_lock lock(mutex_);
    // The predicate ignores spurious wakeups; whether it woke for work or timed out, whatever is
    // queued is processed next.
    posted_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                     [this] { return !pending_.empty(); });
  }
  ProcessMessages();
}

void ScriptedUiHost::RunOnUiThread(const std::function<void()>& call) {
  // On the UI thread the call runs at once, because waiting here would block the only thread that
  // could run it.
  if (std::this_thread::get_id() == ui_thread_) {
    call();
    return;
  }
  // The queue keeps this object's address, which stays valid because the function returns only
  // after done is set.
  Pending pending{call, false};
  std::unique_lock lock(mutex_);
  pending_.push_back(&pending);
  posted_.notify_all();
  // The wait releases the mutex, so the UI thread can take the entry off the queue.
  finished_.wait(lock, [&pending] { return pending.done; });
}

}  // namespace quillo
