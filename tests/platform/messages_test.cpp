/*
 * Runs the message helpers against a ScriptedUiHost that SetUp installs as the current host and
 * TearDown removes. Each dialog the helpers raise is recorded in the host's Boxes list. The tests
 * check captions, flags, formatted text and error-code lines, and yes/no answers are taken from
 * answers queued beforehand.
 */
#include <gtest/gtest.h>

#include "platform/messages.h"
#include "platform/scripted_ui_host.h"

namespace quillo {
namespace {

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCurrentUiHost(&host_); }
  void TearDown() override { SetCurrentUiHost(nullptr); }
  ScriptedUiHost host_;
};

TEST_F(MessagesTest, ShowMsgUsesTheDefaultCaptionWhenNoneIsGiven) {
  ShowMsg("文本");
  ShowMsg("文本", "标题", 16);
  ASSERT_EQ(host_.Boxes().size(), 2u);
  EXPECT_EQ(host_.Boxes()[0].caption, "Quillo家庭理财 Arden版");
  // Without explicit flags, ShowMsg passes 48.
  EXPECT_EQ(host_.Boxes()[0].flags, 48);
  EXPECT_EQ(host_.Boxes()[1].caption, "标题");
  EXPECT_EQ(host_.Boxes()[1].flags, 16);
}

TEST_F(MessagesTest, ShowMsgFmtFormatsBeforeShowing) {
  ShowMsgFmt("账户%s有%d笔", {"现金", 3});
  ASSERT_EQ(host_.Boxes().size(), 1u);
  EXPECT_EQ(host_.Boxes()[0].text, "账户现金有3笔");
}

// A leading E_ is removed in any letter case, and only once. An empty code shows the text alone,
// and other codes appear unchanged after the label.
TEST_F(MessagesTest, ErrorCodeLineDropsOnlyTheFirstPrefix) {
  struct Case {
    const char* code;
    const char* expected;
  } cases[] = {
      {"", "连接失败"},
      {"E_01303", "错误编号：01303\r\r连接失败"},
      {"e_E_12", "错误编号：E_12\r\r连接失败"},
      {"X-9", "错误编号：X-9\r\r连接失败"},
  };
  for (const auto& c : cases) {
    ShowErrorMsg("连接失败", c.code);
    EXPECT_EQ(host_.Boxes().back().text, c.expected) << c.code;
  }
}

TEST_F(MessagesTest, AskYesNoIsTrueOnlyForYes) {
  host_.QueueYesNo(true);
  host_.QueueYesNo(false);
  EXPECT_TRUE(AskYesNo("继续？"));
  EXPECT_FALSE(AskYesNo("继续？", "问"));
  EXPECT_FALSE(AskYesNo("继续？"));  // nothing queued: No
  // Yes/no questions are shown with flags 36.
  EXPECT_EQ(host_.Boxes()[0].flags, 36);
  EXPECT_EQ(host_.Boxes()[0].caption, kDefaultCaption);
  EXPECT_EQ(host_.Boxes()[1].caption, "问");
}

}  // namespace
}  // namespace quillo
