// The run's commit after a good send, against another program that reads the
// book at that moment and so keeps it from being written: the commit is
// tried again after a pause, and a run that never gets it through leaves the
// marker and the kept copy for the next run, which puts the old handheld file
// back and syncs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "book/engine/database.h"
#include "e2e/run_fixture.h"
#include "platform/sha256.h"
#include "sync/sent_marker.h"

namespace quillo::test {
namespace {

constexpr const char* kRetrying = "账簿无法保存本次同步的修改，正在重试...";

// Another program in the middle of reading the book: while it holds its
// read lock, no commit of the book can complete.
class BookReader {
 public:
  explicit BookReader(const std::string& book) : db_(engine::Database::Open(book)) {
    db_->Begin();
    db_->ExecNative("SELECT count(*) FROM sqlite_master");
  }
  void Stop() {
    if (db_ && db_->InTransaction()) db_->Rollback();
    db_.reset();
  }
  ~BookReader() { Stop(); }

 private:
  std::unique_ptr<engine::Database> db_;
};

class CommitRetryTest : public WholeRunTest {
 protected:
  CommitRetryTest() {
    PutOnDevice(kPlainLedger);
    host_.SetPairingTicks(ScriptedUiHost::PairingTicks::kAll);
    TSynchronize::TimeBounds bounds;
    bounds.commit_retry_pause = std::chrono::milliseconds(10);
    sync_->SetTimeBounds(bounds);
  }

  std::string WorkingFile(const char* name) const { return dir_.File("home/") + name; }

  // A reader starts as the run begins its send, and stops when the run says
  // it tries the commit again for the `stop_at`-th time (never when 0).
  void ReaderDuringTheSend(int stop_at) {
    on_status_ = [this, stop_at, retries = 0](const std::string& text) mutable {
      if (text == "开始发送数据到PDA")
        reader_ = std::make_unique<BookReader>(install_.default_book);
      if (text == kRetrying && ++retries == stop_at) reader_.reset();
    };
  }

  long Count(const std::string& text) const {
    const Texts& texts = host_.StatusTexts();
    return std::count(texts.begin(), texts.end(), text);
  }

  std::unique_ptr<BookReader> reader_;
};

TEST_F(CommitRetryTest, ACommitThatFailsOnceIsTriedAgain) {
  ReaderDuringTheSend(1);
  ASSERT_EQ(Run(), 0) << (host_.Boxes().empty() ? "" : host_.Boxes().back().text);
  EXPECT_EQ(Count(kRetrying), 1);
  EXPECT_EQ(host_.StatusTexts().back(), "数据同步完成");
  const BookTables tables = Tables();
  EXPECT_EQ(tables.at("synacct").size(), 2u);
  // The stamp and the run's time are left; the run's token went.
  ASSERT_EQ(tables.at("synsettings").size(), 2u);
  EXPECT_EQ(tables.at("synsettings")[0][0], "1");
  EXPECT_EQ(tables.at("synsettings")[1][0], "3");
  EXPECT_FALSE(std::filesystem::exists(WorkingFile(kSentMarkerName)));
  EXPECT_FALSE(std::filesystem::exists(WorkingFile(kKeptFileName)));
}

TEST_F(CommitRetryTest, ARunThatCannotCommitLeavesTheOldFileForTheNextRunToPutBack) {
  // After a first run with another handheld ledger, the one whose run
  // pairs again by name and sends the desktop's categories.
  nlohmann::ordered_json other = nlohmann::ordered_json::parse(kPlainLedger);
  other["syncStamp"] = "2026-11-01T00:00:00.000";
  PutOnDevice(other.dump());
  ASSERT_EQ(Run(), 0);
  PutOnDevice(kPlainLedger);
  const std::string received = ReadBytes(DeviceFile());
  const BookTables before = Tables();
  ReaderDuringTheSend(0);
  try {
    Run();
    ADD_FAILURE() << "the run did not give up";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()).rfind("账簿无法保存本次同步的修改！", 0), 0u)
        << error.what();
  }
  reader_.reset();
  EXPECT_EQ(Count(kRetrying), kCommitAttempts - 1);
  EXPECT_EQ(host_.StatusTexts().back(), "同步失败");
  // The device has the new file, the book is as it was; the marker names the
  // new file, the kept copy is the old one.
  const std::string sent = ReadBytes(DeviceFile());
  EXPECT_NE(sent, received);
  EXPECT_EQ(Tables(), before);
  const std::optional<SentMarker> marker = ReadSentMarker(WorkingFile(kSentMarkerName));
  ASSERT_TRUE(marker.has_value());
  EXPECT_EQ(marker->file_hash, Sha256Hex(sent));
  EXPECT_EQ(ReadBytes(WorkingFile(kKeptFileName)), received);

  // The next run puts the old file back first, then does what the broken
  // one did: the same file reaches the device, and the book keeps the run.
  ScriptedUiHost next;
  next.SetPairingTicks(ScriptedUiHost::PairingTicks::kAll);
  SetCurrentUiHost(&next);
  std::string device_before_import;
  on_status_ = [&](const std::string& text) {
    if (text == "已恢复PDA中原来的数据") device_before_import = ReadBytes(DeviceFile());
  };
  const int result = Run();
  SetCurrentUiHost(&host_);
  ASSERT_EQ(result, 0);
  const Texts& said = next.StatusTexts();
  const auto restoring =
      std::find(said.begin(), said.end(), "上次同步未完成，开始恢复PDA中原来的数据");
  ASSERT_NE(restoring, said.end());
  EXPECT_EQ(*(restoring - 1), "已连接，正在接收数据...");
  EXPECT_EQ(*(restoring + 1), "已连接，正在发送数据...");
  EXPECT_EQ(*(restoring + 2), "已恢复PDA中原来的数据");
  EXPECT_EQ(device_before_import, received);
  EXPECT_EQ(ReadBytes(DeviceFile()), sent);
  EXPECT_EQ(Tables().at("synacct").size(), 2u);
  // The stamp and the run's time are left; the run's token went.
  const auto settings = Tables().at("synsettings");
  ASSERT_EQ(settings.size(), 2u);
  EXPECT_EQ(settings[0][0], "1");
  EXPECT_EQ(settings[1][0], "3");
  EXPECT_FALSE(std::filesystem::exists(WorkingFile(kSentMarkerName)));
  EXPECT_FALSE(std::filesystem::exists(WorkingFile(kKeptFileName)));
}

}  // namespace
}  // namespace quillo::test
