/*
 * Checks the path string helpers. Adding and removing a trailing '/' treats backslashes as
 * ordinary characters, a path is rebuilt only when it exists, the temp folder comes from TMPDIR
 * with /tmp/ as fallback, and a path splits into its folder and file name.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/path_helpers.h"
#include "support/temp_dir.h"

namespace quillo {
namespace {

TEST(PathHelpersTest, TrailingDelimiter) {
  struct Case {
    std::string path;
    std::string included;
    std::string excluded;
  } cases[] = {
      {"", "", ""},
      {"/", "/", ""},
      {"/opt/lf", "/opt/lf/", "/opt/lf"},
      {"/opt/lf/", "/opt/lf/", "/opt/lf"},
      {"Data\\", "Data\\/", "Data\\"},  // a backslash is an ordinary character here
  };
  for (const auto& c : cases) {
    // Removing the delimiter from "/" leaves an empty string, not the root.
    EXPECT_EQ(IncludeTrailingBackslash(c.path), c.included) << c.path;
    EXPECT_EQ(ExcludeTrailingBackslash(c.path), c.excluded) << c.path;
  }
}

TEST(PathHelpersTest, ExpandLongPathNameRebuildsExistingPathsOnly) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("Suite/Sync"));
  EXPECT_EQ(ExpandLongPathName(dir.File("Suite/Sync")), dir.File("Suite/Sync"));
  // A path with a missing component comes back unchanged.
  EXPECT_EQ(ExpandLongPathName(dir.File("Suite/Missing/x")), dir.File("Suite/Missing/x"));
  EXPECT_EQ(ExpandLongPathName("/"), "/");
  EXPECT_EQ(ExpandLongPathName(""), "");
}

TEST(PathHelpersTest, TempDirectoryEndsWithDelimiter) {
  test::ScopedEnv tmp("TMPDIR", "/var/tmp/");
  EXPECT_EQ(GetTempDirectory(), "/var/tmp/");
  // Passing nullptr unsets the variable, so the fallback folder is used.
  test::ScopedEnv unset("TMPDIR", nullptr);
  EXPECT_EQ(GetTempDirectory(), "/tmp/");
}

TEST(PathHelpersTest, FileDirAndName) {
  EXPECT_EQ(ExtractFileDir("/a/b.lf4"), "/a");
  // A file at the root keeps "/" as its folder, and a bare name has an empty folder.
  EXPECT_EQ(ExtractFileDir("/b.lf4"), "/");
  EXPECT_EQ(ExtractFileDir("b.lf4"), "");
  EXPECT_EQ(ExtractFileName("/a/b.lf4"), "b.lf4");
}

}  // namespace
}  // namespace quillo
