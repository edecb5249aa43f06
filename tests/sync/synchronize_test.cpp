// What the sync engine keeps between runs: the chosen book in "SyncBookName",
// the local copy of the handheld file, and the status hand-over.
#include "sync/synchronize.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/lf_registry.h"
#include "platform/paths.h"
#include "platform/registry_store.h"
#include "platform/scripted_ui_host.h"
#include "support/temp_dir.h"

namespace quillo {
namespace {

class SynchronizeTest : public ::testing::Test {
 protected:
  std::optional<std::string> StoredBook() const {
    return RegistryStore::ReadValue(RegistryRoot::kCurrentUser, kLarkfieldKey, "SyncBookName");
  }
  void StoreBook(const std::string& path) {
    RegistryStore::CreateKey(RegistryRoot::kCurrentUser, kLarkfieldKey);
    RegistryStore::WriteValue(RegistryRoot::kCurrentUser, kLarkfieldKey, "SyncBookName", path);
  }

  test::TempDir dir_;
  test::ScopedEnv registry_{"QUILLO_REGISTRY", dir_.File("registry").c_str()};
  test::ScopedEnv home_{"QUILLO_HOME", dir_.Path().c_str()};
};

TEST_F(SynchronizeTest, ReadsTheStoredBookWhenItExists) {
  const std::string book = dir_.File("我的家.lf4");
  test::WriteFile(book, "book");
  StoreBook(book);
  TSynchronize sync;
  EXPECT_EQ(sync.FBookName, book);
  EXPECT_EQ(sync.FPriceFileName, "");
}

// A stored book that was deleted counts as none; the registry keeps the old
// path until another book is confirmed.
TEST_F(SynchronizeTest, DeletedBookIsDroppedButValueKept) {
  const std::string book = dir_.File("gone.lf4");
  StoreBook(book);
  TSynchronize sync;
  EXPECT_EQ(sync.FBookName, "");
  EXPECT_EQ(StoredBook(), book);
}

TEST_F(SynchronizeTest, NoStoredValueMeansNoBook) {
  TSynchronize sync;
  EXPECT_EQ(sync.FBookName, "");
  EXPECT_TRUE(sync.FRegistry.KeyOpen());
  EXPECT_EQ(sync.FRegistry.Root(), RegistryRoot::kCurrentUser);
}

TEST_F(SynchronizeTest, SetSyncBookNameStoresWithoutCheck) {
  TSynchronize sync;
  sync.SetSyncBookName("/not/there.lf4");
  EXPECT_EQ(sync.FBookName, "/not/there.lf4");
  EXPECT_EQ(StoredBook(), "/not/there.lf4");
}

// The local copy of the handheld file lives in the working folder; one left
// by an earlier run is deleted when the engine is made and when it goes.
TEST_F(SynchronizeTest, LocalCopyDeletedAtCreationAndDestruction) {
  const std::string temp = dir_.File("SyncData.tmp");
  test::WriteFile(temp, "left over");
  {
    TSynchronize sync;
    EXPECT_EQ(sync.FTempFileName, temp);
    EXPECT_FALSE(FileExists(temp));
    test::WriteFile(temp, "this run's copy");
  }
  EXPECT_FALSE(FileExists(temp));
}

TEST_F(SynchronizeTest, DoStatusCallsTheCallbackThenProcessesMessages) {
  ScriptedUiHost host;
  SetCurrentUiHost(&host);
  TSynchronize sync;
  sync.DoStatus("without a callback");
  std::vector<std::string> shown;
  sync.StatusCallback = [&shown](const std::string& text) { shown.push_back(text); };
  bool handed_over = false;
  std::thread worker([&host, &handed_over] { host.RunOnUiThread([&] { handed_over = true; }); });
  // The worker's call waits until the UI thread processes its messages.
  while (!handed_over) sync.DoStatus("开始接收PDA数据");
  worker.join();
  SetCurrentUiHost(nullptr);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "开始接收PDA数据");
}

// The engine's connection is the current one while the engine lives; its
// query is bound to it.
TEST_F(SynchronizeTest, OwnsTheCurrentConnection) {
  {
    TSynchronize sync;
    ASSERT_NE(sync.FConnect, nullptr);
    EXPECT_EQ(CurrentConnectionValue(), sync.FConnect);
    EXPECT_EQ(sync.FQuery->Connection(), sync.FConnect);
    EXPECT_FALSE(sync.FConnect->Connected());
  }
  EXPECT_EQ(CurrentConnectionValue(), nullptr);
}

TEST_F(SynchronizeTest, CurrentEngineClearedWhenItGoes) {
  {
    TSynchronize sync;
    SetCurrentSynchronize(&sync);
    EXPECT_EQ(CurrentSynchronize(), &sync);
  }
  EXPECT_EQ(CurrentSynchronize(), nullptr);
}

}  // namespace
}  // namespace quillo
