#pragma once

// Whole sync runs on real files: a desktop installation in a temporary
// folder, a folder-backed device, a scripted UI host and the sync engine, set
// up as the program does before a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/desktop_install.h"
#include "book/settings.h"
#include "device/device_link.h"
#include "device/transfer_worker.h"
#include "handheld/handheld_layout.h"
#include "handheld/header_image.h"
#include "ledger/ledger_book_companions.h"
#include "platform/file_io.h"
#include "platform/scripted_ui_host.h"
#include "support/book_fixture.h"
#include "support/handheld_fixture.h"
#include "support/temp_dir.h"
#include "sync/synchronize.h"

namespace quillo::test {

using Texts = std::vector<std::string>;
// Every table of a book: its name and its rows, each value as text.
using BookTables = std::map<std::string, std::vector<std::vector<std::string>>>;

inline std::string NewFolder(const std::string& path) {
  std::filesystem::create_directories(path);
  return path;
}

inline std::string ReadBytes(const std::string& path) {
  return ReadWholeFile(path).value_or("<missing>");
}

// Every row of every table of the book at `path` (linked tables left out).
inline BookTables ReadBookTables(const std::string& path) {
  BookTables tables;
  PlainBookConnection book(path);
  for (const std::string& table : TablesOf(book.Connect())) {
    tables[table] = book.Rows("select * from [" + table + "]");
  }
  return tables;
}

// A handheld ledger whose version word no handheld program writes: a file of
// an unknown format.
inline std::string UnknownFormatFile(const std::string& json) {
  std::string bytes = HandheldFileFromJson(json);
  HeaderImage header(bytes);
  header.SetVersion(0x00010000);
  bytes.replace(0, kHeaderSize, reinterpret_cast<const char*>(header.Raw().data()), kHeaderSize);
  return bytes;
}

// What a run leaves of a handheld ledger's own records in the file it sends,
// in JSON: everything but the categories, to which the run adds the desktop's
// income and expense categories (and so the position of the note area after
// the sections).
inline std::string WithoutCategories(const std::string& json) {
  nlohmann::ordered_json ledger = nlohmann::ordered_json::parse(json);
  ledger.erase("categories");
  ledger["lastIds"].erase("categories");
  ledger.erase("noteAreaOffset");
  return ledger.dump(2);
}

// The number of categories of a handheld ledger in JSON.
inline std::size_t CategoryCount(const std::string& json) {
  return nlohmann::ordered_json::parse(json)["categories"].size();
}

// The income and expense categories of a blank book: with the one of the
// same name the handheld ledgers below hold, the categories of the first
// file a run sends.
inline constexpr std::size_t kBlankBookCategories = 44;

// A small handheld ledger without a password.
inline constexpr const char* kPlainLedger = R"({
  "version": 305419897, "syncStamp": "2026-11-30T21:15:42.250",
  "lastIds": {"categories": 1, "accounts": 2, "transactions": 2},
  "categories": [{"id": 65536, "name": "餐饮", "type": 1}],
  "accounts": [{"id": 1, "name": "现金", "type": 1, "balance": 1250.5},
               {"id": 2, "name": "工资卡", "type": 2, "balance": 8800}],
  "transactions": [{"id": 1, "tDate": "2026-11-02", "updateTime": "2026-11-02T08:30:00.000",
                    "acct1": 1, "cate": 1, "sum1": 12.5, "tType": 1, "description": "早餐"},
                   {"id": 2, "tDate": "2026-11-12", "updateTime": "2026-11-12T12:05:00.000",
                    "acct1": 2, "acct2": 1, "sum1": 500, "sum2": 500, "tType": 2,
                    "description": "取现"}]
})";

class WholeRunTest : public ::testing::Test {
 protected:
  WholeRunTest()
      : registry_("QUILLO_REGISTRY", dir_.File("registry").c_str()),
        home_("QUILLO_HOME", NewFolder(dir_.File("home")).c_str()),
        temp_("TMPDIR", NewFolder(dir_.File("tmp")).c_str()),
        runtime_("XDG_RUNTIME_DIR", NewFolder(dir_.File("run")).c_str()),
        device_root_("QUILLO_DEVICE_ROOT", dir_.File("device").c_str()),
        library_(std::in_place, "QUILLO_RAPI_LIBRARY", QUILLO_BIN_DIR "/libquillo-rapi.so"),
        install_(InstallDesktop(dir_.File("install"))) {
    SetCurrentUiHost(&host_);
    InstallLedgerBookCompanions();
    settings_ = std::make_unique<TSettings>();
    Settings() = settings_.get();
    sync_ = std::make_unique<TSynchronize>();
    sync_->StatusCallback = [this](const std::string& text) {
      CurrentUiHost().SetStatusText(text);
      if (on_status_) on_status_(text);
    };
    sync_->SetSyncBookName(install_.default_book);
    NewFolder(dir_.File("device/My Documents"));
  }

  ~WholeRunTest() override {
    sync_.reset();
    CloseDeviceLink();
    EXPECT_EQ(RunningWorkerCount(), 0);
    Settings() = nullptr;
    settings_.reset();
    SetCurrentUiHost(nullptr);
  }

  std::string DeviceFile(const std::string& name = "LARKF.DAT") const {
    return dir_.File("device/My Documents/" + name);
  }
  void PutOnDevice(const std::string& json) { WriteFile(DeviceFile(), HandheldFileFromJson(json)); }
  void UseLibrary(const std::string& path) {
    library_.reset();
    library_.emplace("QUILLO_RAPI_LIBRARY", path.c_str());
  }
  BookTables Tables() const { return ReadBookTables(install_.default_book); }

  // One run on a fresh host script: what RunSync returned.
  int Run() { return sync_->RunSync(); }

  TempDir dir_;
  ScopedEnv registry_;
  ScopedEnv home_;
  // Compaction at open works through a file of a fixed name in the temporary
  // folder, which test programs running side by side must not share.
  ScopedEnv temp_;
  ScopedEnv runtime_;
  ScopedEnv device_root_;
  std::optional<ScopedEnv> library_;
  DesktopInstallation install_;
  ScriptedUiHost host_;
  std::unique_ptr<TSettings> settings_;
  std::unique_ptr<TSynchronize> sync_;
  // Runs on the UI thread after each status text: lets a test act at a
  // given point of the run.
  std::function<void(const std::string&)> on_status_;
};

}  // namespace quillo::test
