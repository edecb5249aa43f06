/*
 * Checks ScriptedUiHost. The thread that creates the host and pumps its messages acts as the UI
 * thread. A call posted from a worker blocks until that thread has run it, while a call made on
 * the UI thread runs at once. Password and yes/no answers come from queues, with cancel and No
 * when a queue is empty.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/scripted_ui_host.h"

namespace quillo {
namespace {

TEST(ScriptedUiHostTest, RunOnUiThreadBlocksUntilTheUiThreadRanTheCall) {
  ScriptedUiHost host;
  const auto ui_thread = std::this_thread::get_id();
  std::vector<std::string> seen;  // touched only on the UI thread
  std::atomic<int> returned{0};
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) {
      host.RunOnUiThread([&, i] {
        EXPECT_EQ(std::this_thread::get_id(), ui_thread);
        seen.push_back("status " + std::to_string(i));
      });
      // returned is set only after RunOnUiThread comes back. The main thread therefore keeps
      // pumping until the third call has run, and seen is filled in posting order.
      returned = i + 1;
    }
  });
  while (returned < 3) host.WaitForMessages(50);
  worker.join();
  EXPECT_EQ(seen, (std::vector<std::string>{"status 0", "status 1", "status 2"}));
}

TEST(ScriptedUiHostTest, RunOnUiThreadFromTheUiThreadRunsAtOnce) {
  ScriptedUiHost host;
  bool ran = false;
  host.RunOnUiThread([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(ScriptedUiHostTest, AnswersComeFromQueues) {
  ScriptedUiHost host;
  host.QueuePassword("abc");
  host.QueuePasswordCancel();
  std::string text = "keep";
  // AskPassword returns 1 and sets text for a queued password, or returns 2 and leaves text alone
  // for a cancel.
  EXPECT_EQ(host.AskPassword(text), 1);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(host.AskPassword(text), 2);
  EXPECT_EQ(host.AskPassword(text), 2);  // nothing queued: cancelled
  EXPECT_EQ(text, "abc");
  // Every prompt is counted, including the one answered by an empty queue.
  EXPECT_EQ(host.PasswordPrompts(), 3);

  host.QueueYesNo(true);
  EXPECT_EQ(host.MessageBox("q", "c", 36), kIdYes);
  // The queued yes is used up, so this question gets No. The flags-48 box below just gets OK.
  EXPECT_EQ(host.MessageBox("q", "c", 36), kIdNo);
  EXPECT_EQ(host.MessageBox("m", "c", 48), kIdOk);
  EXPECT_EQ(host.Boxes().size(), 3u);
}

TEST(ScriptedUiHostTest, WaitingWithNothingPendingReturnsAfterTheTimeout) {
  ScriptedUiHost host;
  host.WaitForMessages(1);
  host.ProcessMessages();
  SUCCEED();
}

}  // namespace
}  // namespace quillo
