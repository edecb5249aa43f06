// One sync run's pieces in the run's order, on real files: a desktop
// installation and its book, a handheld ledger on a folder-backed device,
// the receive worker, the import into the staging tables, the stamp rule, the
// export and the send worker. The steps between import and export (password,
// pairing, reconciliations) are not part of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/desktop_install.h"
#include "book/lf_query.h"
#include "book/settings.h"
#include "device/device_link.h"
#include "device/t_receive.h"
#include "device/t_send.h"
#include "e2e/run_fixture.h"
#include "handheld/handheld_file.h"
#include "handheld/handheld_json.h"
#include "handheld/last_ids.h"
#include "handheld/pda_data_file.h"
#include "ledger/ledger_book_companions.h"
#include "platform/file_io.h"
#include "platform/scripted_ui_host.h"
#include "support/handheld_fixture.h"
#include "support/temp_dir.h"
#include "sync/staging_tables.h"
#include "sync/sync_stamp.h"
#include "sync/synchronize.h"

namespace quillo {
namespace {

using test::ReadBytes;
using test::Texts;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kDeviceLedger = "\\My Documents\\LARKF.DAT";

// A small household ledger as the handheld keeps it. Amounts have at most four
// decimals and transaction dates no time of day, as the book holds them.
constexpr const char* kHandheldLedger = R"({
  "version": 305419897, "syncStamp": "2026-11-30T21:15:42.250", "password": "口令",
  "reserved": "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff",
  "lastIds": {"rates": 1, "categories": 3, "prices": 0, "stockRates": 0, "accounts": 2,
              "transactions": 3, "schedules": 1},
  "rates": [{"id": 1, "name": "活期", "rate": 0.35}],
  "categories": [{"id": 65536, "name": "餐饮", "type": 1},
                 {"id": 65538, "name": "早餐", "type": 1},
                 {"id": 196608, "name": "工资", "type": 0}],
  "accounts": [{"id": 1, "name": "现金", "type": 1, "balance": 1250.5},
               {"id": 2, "name": "工资卡", "acctNo": "6222 0012", "institution": "工商银行",
                "phone": "95588", "type": 2, "balance": 8800}],
  "transactions": [{"id": 1, "tDate": "2026-11-02", "updateTime": "2026-11-02T08:30:00.000",
                    "acct1": 1, "cate": 2, "sum1": 12.5, "tType": 1,
                    "description": "豆浆油条"},
                   {"id": 2, "tDate": "2026-11-10", "updateTime": "2026-11-10T18:00:00.000",
                    "acct1": 2, "cate": 3, "sum1": 8800, "tType": 0,
                    "description": "十一月工资"},
                   {"id": 3, "tDate": "2026-11-12", "updateTime": "2026-11-12T12:05:00.000",
                    "acct1": 2, "acct2": 1, "sum1": 500, "sum2": 500, "tType": 2,
                    "description": "取现"}],
  "schedules": [{"id": 1, "startDay": "2026-12-01", "endDay": "2027-11-01", "prevDay": "2026-11-01",
                 "rate": 3, "ahead": 2, "endFlag": 1, "note": "每月一日还房贷，记得存够钱"}]
})";

const char* const kStagingTables[] = {"SynRate",    "SynCategory",    "SynPrice",   "SynStockRate",
                                      "SynAccount", "SynTransaction", "SynSchedule"};

// The run's pieces driven one by one on the whole-run fixture; the status
// texts are recorded in order.
class SyncRunTest : public test::WholeRunTest {
 protected:
  SyncRunTest() {
    on_status_ = [this](const std::string& text) { texts_.push_back(text); };
  }

  // Opens the chosen book on the engine's connection and creates the sync's
  // tables in it.
  void OpenBook() {
    sync_->SetSyncBookName(install_.default_book);
    sync_->DoStatus("打开家庭理财账簿: " + sync_->FBookName);
    ASSERT_EQ(sync_->FBook->OpenBook(sync_->FBookName), 0);
    CreateSynTables(sync_->FConnect, *sync_->FQuery);
  }

  // Starts a worker as the run does (flag cleared, self-release, WorkerDone as
  // its notification) and processes UI messages until it has ended; its
  // result. A generous bound on the passes keeps a broken worker from hanging
  // the test program.
  int RunWorker(const std::function<void(TransferWorker::Notification)>& start) {
    int result = 99;
    sync_->FWorkerDone = false;
    start([this, &result](TransferWorker&, int value) {
      result = value;
      sync_->WorkerDone();
    });
    for (int pass = 0; pass < 3000 && !sync_->FWorkerDone; ++pass) host_.WaitForMessages(20);
    EXPECT_TRUE(sync_->FWorkerDone) << "the worker did not end";
    return result;
  }

  int Receive() {
    sync_->DoStatus("开始接收PDA数据");
    return RunWorker([this](TransferWorker::Notification done) {
      StartReceive(sync_->FTempFileName, kDeviceLedger, sync_->StatusCallback, std::move(done));
    });
  }

  int Send() {
    sync_->DoStatus("开始发送数据到PDA");
    return RunWorker([this](TransferWorker::Notification done) {
      StartSend(sync_->FTempFileName, kDeviceLedger, sync_->FPriceFileName,
                "\\My Documents\\Price.txt", sync_->StatusCallback, std::move(done));
    });
  }

  // Every row of the staging and mapping tables, each value as text.
  Rows SyncTableRows() {
    Rows rows;
    TLfQuery& q = *sync_->FQuery;
    for (const auto& table : SynTableDefinitions()) {
      EXPECT_TRUE(q.OpenSQL(std::string("select * from ") + table.name));
      for (; !q.Eof(); q.Next()) {
        std::vector<std::string> row{table.name};
        for (int i = 0; i < q.FieldCount(); ++i) row.push_back(q.Fields(i)->AsString());
        rows.push_back(std::move(row));
      }
      q.Close();
    }
    return rows;
  }

  int Count(const std::string& table) {
    TLfQuery& q = *sync_->FQuery;
    const int count = q.OpenSQL("select * from " + table) ? q.RecordCount() : -1;
    q.Close();
    return count;
  }

  Texts texts_;
};

TEST_F(SyncRunTest, TheHandheldLedgerGoesThroughTheBookAndBackToTheDevice) {
  const std::string original = test::HandheldFileFromJson(kHandheldLedger);
  test::WriteFile(DeviceFile(), original);
  ASSERT_NO_FATAL_FAILURE(OpenBook());
  for (const char* table : kStagingTables) EXPECT_EQ(Count(table), 0) << table;

  ASSERT_EQ(Receive(), 1);
  EXPECT_EQ(sync_->FTempFileName, dir_.File("home/SyncData.tmp"));
  EXPECT_EQ(ReadBytes(sync_->FTempFileName), original);

  TPDADataFile pda;
  ASSERT_EQ(pda.LoadFromFile(sync_->FTempFileName, 2), 0);
  EXPECT_EQ(pda.GetPassword(), "口令");
  EXPECT_EQ(LastTransId, 3);
  TLfQuery& q = *sync_->FQuery;
  ASSERT_TRUE(q.OpenSQL("select * from SynAccount where ID=2"));
  EXPECT_EQ(q.FieldByName("Name")->AsString(), "工资卡");
  EXPECT_EQ(q.FieldByName("Institution")->AsString(), "工商银行");
  EXPECT_EQ(q.FieldByName("Balance")->AsCurrency(), Currency::FromRaw(88000000));
  ASSERT_TRUE(q.OpenSQL("select * from SynTransaction order by ID"));
  EXPECT_EQ(q.RecordCount(), 3);
  EXPECT_EQ(q.FieldByName("Description")->AsString(), "豆浆油条");
  EXPECT_EQ(q.FieldByName("Sum1")->AsCurrency(), Currency::FromRaw(125000));
  ASSERT_TRUE(q.OpenSQL("select * from SynCategory where ID=65538"));
  EXPECT_EQ(q.FieldByName("Name")->AsString(), "早餐");
  EXPECT_EQ(q.FieldByName("IDw")->AsInteger(), 2);
  ASSERT_TRUE(q.OpenSQL("select * from SynSchedule"));
  EXPECT_EQ(q.FieldByName("NoteText")->AsString(), "每月一日还房贷，记得存够钱");
  q.Close();

  // The book was last paired with another handheld ledger: its pairings go.
  WriteSyncStamp(q, pda.SyncStamp() - 1);
  ASSERT_TRUE(q.ExecSQL("insert into SynAcct(PDAID,DesktopID,AcctType) values(1,7,1)"));
  EXPECT_TRUE(ResetMappingsOnStampChange(q, pda.GetVersion(), pda.SyncStamp()));
  EXPECT_EQ(Count("SynAcct"), 0);
  WriteSyncStamp(q, pda.SyncStamp());
  EXPECT_FALSE(ResetMappingsOnStampChange(q, pda.GetVersion(), pda.SyncStamp()));

  ASSERT_EQ(pda.SaveToFile(sync_->FTempFileName), 0);
  const std::string written = ReadBytes(sync_->FTempFileName);
  ASSERT_EQ(Send(), 1);
  EXPECT_EQ(ReadBytes(DeviceFile()), written);
  EXPECT_EQ(test::HandheldFileToJson(written), test::HandheldFileToJson(original));
  // Nothing of the handheld's header is lost on the way, not even the bytes
  // the desktop does not use: the new file is the old one byte for byte.
  EXPECT_EQ(written, original);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("device/My Documents/Price.txt")));

  EXPECT_EQ(texts_,
            (Texts{"打开家庭理财账簿: " + install_.default_book, "开始接收PDA数据",
                   "已连接，正在接收数据...", "开始发送数据到PDA", "已连接，正在发送数据..."}));
  EXPECT_EQ(host_.StatusTexts(), texts_);
  EXPECT_TRUE(host_.Boxes().empty());

  sync_->FBook->CloseBook();
  EXPECT_FALSE(sync_->FBook->IsOpen());
}

// A device file whose transaction section reaches past its end is not a
// handheld ledger: the full read refuses it, and what the last import staged
// stays exactly as it was (the damaged file holds other records, so anything
// staged from it would show).
TEST_F(SyncRunTest, ADamagedDeviceFileLeavesTheStagingTablesAsTheyWere) {
  test::WriteFile(DeviceFile(), test::HandheldFileFromJson(kHandheldLedger));
  ASSERT_NO_FATAL_FAILURE(OpenBook());
  ASSERT_EQ(Receive(), 1);
  TPDADataFile pda;
  ASSERT_EQ(pda.LoadFromFile(sync_->FTempFileName, 2), 0);
  const Rows before = SyncTableRows();
  ASSERT_FALSE(before.empty());

  std::string damaged = test::HandheldFileFromJson(R"({
    "version": 305419897, "syncStamp": "2026-12-05T10:00:00.000",
    "lastIds": {"accounts": 9, "transactions": 7},
    "accounts": [{"id": 9, "name": "另一本账", "type": 1, "balance": 1}],
    "transactions": [{"id": 7, "tDate": "2026-12-05", "acct1": 9, "description": "别处的"}]
  })");
  HeaderImage header(damaged);
  SectionDescriptor transactions = header.Descriptor(Section::kTransactions);
  transactions.offset = static_cast<std::uint32_t>(damaged.size()) - 8;
  header.SetDescriptor(Section::kTransactions, transactions);
  damaged.replace(0, kHeaderSize, reinterpret_cast<const char*>(header.Raw().data()), kHeaderSize);
  test::WriteFile(DeviceFile(), damaged);

  ASSERT_EQ(Receive(), 1);
  EXPECT_EQ(ReadBytes(sync_->FTempFileName), damaged);
  LastTransId = 1234;
  TPDADataFile again;
  EXPECT_EQ(again.LoadFromFile(sync_->FTempFileName, 2), -2);
  EXPECT_EQ(SyncTableRows(), before);
  EXPECT_EQ(LastTransId, 1234);
  EXPECT_EQ(ReadBytes(DeviceFile()), damaged);
  sync_->FBook->CloseBook();
}

}  // namespace
}  // namespace quillo
