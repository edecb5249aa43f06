/*
 * Checks UnsupportedBookVersionMessage over a table of version texts.
 */
#include "sync/book_version_check.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(BookVersionCheck, AcceptsFourPointFourUpToSix) {
  const std::string old_book =
      "同步工具不支持Quillo家庭理财4的账簿，请先使用Quillo家庭理财5升级此账簿！";
  auto other = [](const char* shown) {
    return std::string("同步工具不支持此版本(") + shown +
           ")的账簿，请与Quillo技术支持取得联系，以获得进一步的帮助！";
  };
  const struct {
    const char* version;
    std::string message;
  } cases[] = {
      {"4.0", old_book}, {"4.3999", old_book}, {"4.4", ""},         {"4.99", ""},
      {"5.0", ""},       {" 5.9 ", ""},        {"6.0", other("6")}, {"3.9", other("3.9")},
      {"0", other("0")}, {"", other("0")},     {"5,0", other("0")}, {"abc", other("0")},
  };
  // The cases show versions from 4.4 up to below 6 accepted with surrounding spaces ignored, 4 up
  // to below 4.4 given the upgrade message, and text that does not parse shown as 0.
  for (const auto& c : cases)
    EXPECT_EQ(UnsupportedBookVersionMessage(c.version), c.message) << c.version;
}

}  // namespace
}  // namespace quillo
