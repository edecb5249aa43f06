// The atomic file writer: what it keeps of the file it replaces, and what a
// killed writer leaves behind.
#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFile;

// Returns only the permission bits: masking with 07777 drops the file-type bits that st_mode also
// carries.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// A process id that no process has any more.
long EndedProcess() {
  const pid_t child = ::fork();
  // waitpid reaps the child, so the id is released and no zombie keeps it alive.
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// One scenario for the atomic writer. The name becomes the test-name suffix through the generator
// passed to INSTANTIATE_TEST_SUITE_P.
struct WriterCase {
  const char* name;
  // Prepares the folder; returns the path to write.
  std::function<std::string(const TempDir& dir)> prepare;
  // Checks the folder after "new" was written.
  std::function<void(const TempDir& dir)> check;
};

const WriterCase kWriter[] = {
    {"KeepsAPrivateFilesMode",
     [](const TempDir& dir) {
       WriteFile(dir.File("secret"), "old");
       ::chmod(dir.File("secret").c_str(), 0600);
       return dir.File("secret");
     },
     [](const TempDir& dir) { EXPECT_EQ(ModeOf(dir.File("secret")), 0600u); }},
    {"KeepsAReadOnlyFilesMode",
     [](const TempDir& dir) {
       WriteFile(dir.File("kept"), "old");
       ::chmod(dir.File("kept").c_str(), 0444);
       return dir.File("kept");
     },
     [](const TempDir& dir) { EXPECT_EQ(ModeOf(dir.File("kept")), 0444u); }},
    {"GivesANewFileTheUmasksMode", [](const TempDir& dir) { return dir.File("new"); },
     [](const TempDir& dir) { EXPECT_EQ(ModeOf(dir.File("new")), 0640u); }},
    {"WritesThroughALink",
     [](const TempDir& dir) {
       fs::create_directories(dir.File("real"));
       WriteFile(dir.File("real/file"), "old");
       // The link target is relative, so it resolves against the link's own folder and names
       // real/file.
       fs::create_symlink("real/file", dir.File("link"));
       return dir.File("link");
     },
     [](const TempDir& dir) {
       EXPECT_TRUE(fs::is_symlink(dir.File("link")));
       EXPECT_EQ(ReadWholeFile(dir.File("real/file")), "new");
     }},
    {"CreatesTheFileADanglingLinkNames",
     [](const TempDir& dir) {
       // The target does not exist yet. The writer must create it through the link and leave the
       // link itself in place.
       fs::create_symlink("target", dir.File("link"));
       return dir.File("link");
     },
     [](const TempDir& dir) {
       EXPECT_TRUE(fs::is_symlink(dir.File("link")));
       EXPECT_EQ(ReadWholeFile(dir.File("target")), "new");
     }},
    {"RemovesATemporaryFileOfAKilledWriter",
     [](const TempDir& dir) {
       WriteFile(dir.File("data"), "old");
       // A leftover temporary file is named after the data file plus ".~quillo." and the writer's
       // process id. Here that id belongs to a process that has ended.
       WriteFile(dir.File("data.~quillo." + std::to_string(EndedProcess())), "half");
       return dir.File("data");
     },
     [](const TempDir& dir) {
       int entries = 0;
       // Only "data" may remain, which shows the dead writer's temporary file was removed and that
       // the writer left none of its own.
       for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++entries;
       EXPECT_EQ(entries, 1);
     }},
    {"LeavesTheTemporaryFileOfARunningWriterAndOtherFiles",
     [](const TempDir& dir) {
       WriteFile(dir.File("data"), "old");
       WriteFile(dir.File("data.~quillo.1"), "busy");  // process 1 always runs
       // A suffix that is not a number, and a temporary file belonging to another base name, must
       // both be left alone.
       WriteFile(dir.File("data.~quillo.x"), "not ours");
       WriteFile(dir.File("other.~quillo.999999999"), "another file's");
       return dir.File("data");
     },
     [](const TempDir& dir) {
       EXPECT_TRUE(fs::exists(dir.File("data.~quillo.1")));
       EXPECT_TRUE(fs::exists(dir.File("data.~quillo.x")));
       EXPECT_TRUE(fs::exists(dir.File("other.~quillo.999999999")));
     }},
};

class AtomicWriter : public ::testing::TestWithParam<WriterCase> {};

TEST_P(AtomicWriter, ReplacesTheFileAndKeepsWhatIsRight) {
  TempDir dir;
  // The umask is set before prepare runs so that a new file gets a known mode. It is restored
  // before the ASSERT, so a failure cannot leave the process with a changed mask.
  const mode_t old_mask = ::umask(027);
  const std::string path = GetParam().prepare(dir);
  const bool written = WriteFileAtomically(path, "new");
  ::umask(old_mask);
  ASSERT_TRUE(written);
  EXPECT_EQ(ReadWholeFile(path), "new");
  GetParam().check(dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, AtomicWriter, ::testing::ValuesIn(kWriter),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadWholeFile, RefusesMoreThanTheLimitBeforeReadingAndFromADevice) {
  TempDir dir;
  WriteFile(dir.File("big"), std::string(1000, 'b'));
  ReadFileError error{};
  // The limit is inclusive: 1000 bytes are refused at a limit of 999 and read in full at 1000.
  EXPECT_FALSE(ReadWholeFile(dir.File("big"), 999, &error));
  EXPECT_EQ(error, ReadFileError::kTooLarge);
  EXPECT_EQ(ReadWholeFile(dir.File("big"), 1000, &error), std::string(1000, 'b'));
  // A device has no size: reading stops one block past the limit.
  EXPECT_FALSE(ReadWholeFile("/dev/zero", 1 << 20, &error));
  EXPECT_EQ(error, ReadFileError::kTooLarge);
  EXPECT_FALSE(ReadWholeFile(dir.File("missing"), 10, &error));
  EXPECT_EQ(error, ReadFileError::kMissing);
  // A directory gives kNotAFile rather than kMissing.
  EXPECT_FALSE(ReadWholeFile(dir.Path(), 10, &error));
  EXPECT_EQ(error, ReadFileError::kNotAFile);
}

}  // namespace
}  // namespace quillo
