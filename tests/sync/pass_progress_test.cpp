/*
 * Checks that PassProgress sends its label with a done/total count to the status callback every
 * 250 steps and at the last step of a long enough pass, and only counts when the callback is null.
 */
#include "sync/pass_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillo {
namespace {

using Texts = std::vector<std::string>;

// Shown calls Step `steps` times on a pass of `total` rows and collects, in order, each text the
// callback receives.
Texts Shown(std::size_t total, std::size_t steps) {
  Texts shown;
  PassProgress progress([&shown](const std::string& text) { shown.push_back(text); },
                        "开始同步交易记录", total);
  for (std::size_t i = 0; i < steps; ++i) progress.Step();
  return shown;
}

TEST(PassProgress, EveryFewHundredRowsAndTheLast) {
  const struct {
    std::size_t total;
    Texts shown;
  } cases[] = {
      // A short pass shows nothing of its own.
      {3, {}},
      {250, {"开始同步交易记录 250/250"}},
      {600, {"开始同步交易记录 250/600", "开始同步交易记录 500/600", "开始同步交易记录 600/600"}},
  };
  // Each case runs the pass to its end. 600 rows report at 250, 500 and the final 600, while 3
  // rows report nothing, not even 3/3.
  for (const auto& c : cases) EXPECT_EQ(Shown(c.total, c.total), c.shown) << c.total;
}

TEST(PassProgress, WithoutAStatusNothingIsShown) {
  PassProgress progress(nullptr, "开始同步交易记录", 1000);
  for (int i = 0; i < 1000; ++i) progress.Step();
  // Done still counts every step with no callback to report to.
  EXPECT_EQ(progress.Done(), 1000u);
}

}  // namespace
}  // namespace quillo
