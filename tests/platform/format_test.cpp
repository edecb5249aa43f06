/*
 * Checks Format's printf-like placeholders against fixed results. Bare %f gives two decimals. %g
 * gives up to 16 significant digits with a capital E and no plus sign. Width and left alignment
 * are honoured, and %% becomes a percent sign. A placeholder with no argument is left as it is, %d
 * truncates a double, and a lone trailing percent sign is kept.
 */
#include <gtest/gtest.h>

#include "platform/format.h"

namespace quillo {
namespace {

TEST(FormatTest, Placeholders) {
  // 1.005 prints as 1.00 because its nearest double lies just below 1.005.
  struct Case {
    std::string got;
    std::string expected;
  } cases[] = {
      {Format("delete * from T where ID=%d", {42}), "delete * from T where ID=42"},
      {Format("Name=\"%s\"", {"现金"}), "Name=\"现金\""},
      {Format("%S|%s", {"a", 7}), "a|7"},
      {Format("%f", {1.005}), "1.00"},
      {Format("%.4f", {2.5}), "2.5000"},
      {Format("%g", {38838.6666666667}), "38838.6666666667"},
      {Format("%g", {0.1}), "0.1"},
      {Format("%g", {1e20}), "1E20"},
      {Format("%g", {1e-5}), "1E-5"},
      {Format("%5d|%-3s|", {7, "x"}), "    7|x  |"},
      {Format("100%%", {}), "100%"},
      {Format("%d %d", {1}), "1 %d"},  // a missing argument leaves the placeholder
      {Format("%d", {-3.9}), "-3"},
      {Format("%x", {255}), "ff"},
      {Format("trailing %", {1}), "trailing %"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

}  // namespace
}  // namespace quillo
