/*
 * Checks the operating-system helpers. A named mutex is a file under XDG_RUNTIME_DIR. Libraries
 * load by their system name or from the package's installed library folder. Window search finds
 * nothing without a display, and the working folder follows QUILLO_HOME, with tests for one-level
 * and full folder creation.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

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
    // The mutex is a file with a fixed name in the runtime folder.
    EXPECT_EQ(first.Path(), dir.File("Larkfield4AppMutex"));
    EXPECT_TRUE(NamedMutex::Exists(kAppMutexName));
  }
  // Once both holders are destroyed, the mutex no longer exists.
  EXPECT_FALSE(NamedMutex::Exists(kAppMutexName));
  // CreateAppMutex and CloseAppMutex hold and release the same kAppMutexName.
  CreateAppMutex();
  EXPECT_TRUE(NamedMutex::Exists(kAppMutexName));
  CloseAppMutex();
  EXPECT_FALSE(NamedMutex::Exists(kAppMutexName));
}

TEST(DynamicLibraryTest, LoadsBySystemNameAndReportsMissingOnes) {
  std::string error;
  // On failure, Load returns nullptr and fills error.
  EXPECT_EQ(DynamicLibrary::Load("libquillo-no-such-library.so", &error), nullptr);
  EXPECT_FALSE(error.empty());
  auto libm = DynamicLibrary::Load("libm.so.6");
  ASSERT_NE(libm, nullptr);
  // Entry looks up a symbol and returns it as a pointer of the given function type.
  auto* cosine = libm->Entry<double(double)>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(libm->Symbol("no_such_symbol_here"), nullptr);
}

// An installed program finds its bundled library in the package's private
// library folder, relative to the program's own folder.
TEST(DynamicLibraryTest, FindsABareNameInTheInstalledLibraryFolder) {
  Dl_info info{};
  // dladdr on std::cos gives the file of the shared library that holds it. A copy of that file
  // under a new name supplies a library that exists only in the installed folder.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&std::cos)), &info), 0);
  const std::string name = "libquillo-installed-folder-test.so";
  const std::filesystem::path folder =
      std::filesystem::path(ProgramFolder()) / DynamicLibrary::InstalledLibraryFolder();
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(info.dli_fname, folder / name,
                             std::filesystem::copy_options::overwrite_existing);
  {
    auto library = DynamicLibrary::Load(name);
    ASSERT_NE(library, nullptr);
    // The bare name resolves to the program folder, then the installed library folder, then the
    // name.
    EXPECT_EQ(library->Path(),
              ProgramFolder() + "/" + DynamicLibrary::InstalledLibraryFolder() + "/" + name);
    EXPECT_NE(library->Symbol("cos"), nullptr);
  }
  // The file is removed after the block ends, so the library object is already gone.
  std::filesystem::remove(folder / name);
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
