/*
 * Counts a pass's rows and sends "title done/total" to the status callback every kEvery rows and
 * at the last row of a long pass.
 */
#include "sync/pass_progress.h"

#include <utility>

namespace quillo {

PassProgress::PassProgress(StatusProc status, std::string title, std::size_t total)
    : status_(std::move(status)), title_(std::move(title)), total_(total) {}

void PassProgress::Step() {
  ++done_;
  if (!status_) return;
  // Total 600 shows texts at 250, 500 and 600; a total of 200 shows none.
  if (done_ % kEvery == 0 || (done_ == total_ && total_ > kEvery))
    status_(Text(title_, done_, total_));
}

std::string PassProgress::Text(const std::string& title, std::size_t done, std::size_t total) {
  return title + " " + std::to_string(done) + "/" + std::to_string(total);
}

}  // namespace quillo
