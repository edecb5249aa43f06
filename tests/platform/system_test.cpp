#include <gtest/gtest.h>

#include "platform/dynamic_library.h"
#include "platform/named_mutex.h"
#include "platform/paths.h"
#include "platform/window_search.h"
#include "support/temp_dir.h"

namespace quillo {
namespace {

TEST(NamedMutexTest, IsSeenWhileHeldAndGoneAfter) {
  test::TempDir dir;
  test::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path().c_str());
  EXPECT_FALSE(NamedMutex::Exists(kAppMutexName));
  {
    NamedMutex first(kAppMutexName);
    NamedMutex second(kAppMutexName);  // it may already exist: both hold it
    EXPECT_TRUE(first.Held());
    EXPECT_TRUE(second.Held());
    EXPECT_EQ(first.Path(), dir.File("Larkfield4AppMutex"));
    EXPECT_TRUE(NamedMutex::Exists(kAppMutexName));
  }
  EXPECT_FALSE(NamedMutex::Exists(kAppMutexName));
  CreateAppMutex();
  EXPECT_TRUE(NamedMutex::Exists(kAppMutexName));
  CloseAppMutex();
  EXPECT_FALSE(NamedMutex::Exists(kAppMutexName));
}

TEST(DynamicLibraryTest, LoadsBySystemNameAndReportsMissingOnes) {
  std::string error;
  EXPECT_EQ(DynamicLibrary::Load("libquillo-no-such-library.so", &error), nullptr);
  EXPECT_FALSE(error.empty());
  auto libm = DynamicLibrary::Load("libm.so.6");
  ASSERT_NE(libm, nullptr);
  auto* cosine = libm->Entry<double(double)>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(libm->Symbol("no_such_symbol_here"), nullptr);
}

TEST(WindowSearchTest, FindsNothingWithoutADisplay) {
  test::ScopedEnv display("DISPLAY", nullptr);
  EXPECT_FALSE(FindWindowByTitle("Quillo数据双向同步工具").has_value());
  EXPECT_FALSE(FindWindowByClass("TLarkfield4").has_value());
}

TEST(PathsTest, WorkingFolderHonoursOverride) {
  test::TempDir dir;
  test::ScopedEnv home("QUILLO_HOME", dir.File("work").c_str());
  EXPECT_EQ(WorkingFolder(), dir.File("work"));
  EXPECT_TRUE(DirectoryExists(dir.File("work")));
  EXPECT_FALSE(FileExists(dir.File("work")));
  EXPECT_TRUE(CreateDir(dir.File("work")));  // an existing folder counts
  EXPECT_FALSE(CreateDir(dir.File("a/b")));  // one level only
  EXPECT_TRUE(ForceDirectories(dir.File("a/b")));
}

}  // namespace
}  // namespace quillo
