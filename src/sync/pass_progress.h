#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace quillo {

// How far a long pass is, on the status line: "<title> done/total" every
// kEvery rows (and at the last row of a pass longer than that), so that a pass over a big book
// shows it is moving without one status text per row. Step is called once per row of the pass's
// outer row set and costs a counter increment between two texts.
class PassProgress {
 public:
  using StatusProc = std::function<void(const std::string&)>;

  static constexpr std::size_t kEvery = 250;

  // `status` shows a text (the run's DoStatus); may be empty, then nothing
  // is shown. `title` is the status text of the step ("开始同步交易记录").
  PassProgress(StatusProc status, std::string title, std::size_t total);

  // One row done.
  void Step();

  std::size_t Done() const { return done_; }
  // The text shown for `done` rows of `total`.
  static std::string Text(const std::string& title, std::size_t done, std::size_t total);

 private:
  StatusProc status_;
  std::string title_;
  std::size_t total_;
  std::size_t done_ = 0;
};

}  // namespace quillo
