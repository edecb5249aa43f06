// RunSync from the button to the result on a scripted host over a folder
// device: the success path, every exit of the failure table, and what a
// failed run leaves in the book (everything as the run's transaction found
// it).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>

#include "e2e/run_fixture.h"
#include "platform/paths.h"
#include "support/book_fixture.h"
#include "support/comma_locale.h"

namespace quillo::test {
namespace {

// The handheld ledger of a later run: another stamp, other rows.
constexpr const char* kLaterLedger = R"({
  "version": 305419897, "syncStamp": "2026-12-05T09:00:00.000",
  "lastIds": {"accounts": 3, "transactions": 1},
  "accounts": [{"id": 3, "name": "零钱包", "type": 1, "balance": 5}],
  "transactions": [{"id": 1, "tDate": "2026-12-04", "acct1": 3, "sum1": 3, "tType": 1,
                    "description": "报纸"}]
})";

// The same ledger with a password.
constexpr const char* kLockedLedger = R"({
  "version": 305419897, "syncStamp": "2026-12-05T09:00:00.000", "password": "口令Ab 1",
  "lastIds": {"accounts": 3},
  "accounts": [{"id": 3, "name": "零钱包", "type": 1, "balance": 5}]
})";

const Texts kRunTexts = {"开始同步PDA和账簿中的数据",
                         "开始同步账户",
                         "开始同步收支分类",
                         "开始同步交易记录",
                         "开始发送数据到PDA",
                         "已连接，正在发送数据...",
                         "数据同步完成"};

Texts BoxTexts(const ScriptedUiHost& host) {
  Texts texts;
  for (const auto& box : host.Boxes()) texts.push_back(box.text);
  return texts;
}

// The handheld's accounts and transactions go back unchanged (its
// transactions are of kinds that are not reconciled); the desktop's
// categories join its own, and its accounts are paired with the desktop
// accounts made for them.
TEST_F(WholeRunTest, ARunReachesTheEndAndSendsTheHandheldRowsBack) {
  PutOnDevice(kPlainLedger);
  host_.SetPairingTicks(ScriptedUiHost::PairingTicks::kAll);
  ASSERT_EQ(Run(), 0);

  Texts expected = {"打开家庭理财账簿: " + install_.default_book, "开始接收PDA数据",
                    "已连接，正在接收数据..."};
  expected.insert(expected.end(), kRunTexts.begin(), kRunTexts.end());
  EXPECT_EQ(host_.StatusTexts(), expected);
  EXPECT_EQ(BoxTexts(host_), Texts{"数据同步完成！"});
  for (const auto& box : host_.Boxes()) {
    EXPECT_EQ(box.caption, "Quillo家庭理财 Arden版");
    EXPECT_EQ(box.flags, 48);
  }
  EXPECT_FALSE(host_.Busy());
  EXPECT_FALSE(sync_->FConnect->Connected());
  const std::string sent = HandheldFileToJson(ReadBytes(DeviceFile()));
  EXPECT_EQ(WithoutCategories(sent),
            WithoutCategories(HandheldFileToJson(HandheldFileFromJson(kPlainLedger))));
  EXPECT_EQ(CategoryCount(sent), kBlankBookCategories);
  // The pairing and the stamp stay in the book.
  const BookTables tables = Tables();
  EXPECT_EQ(tables.at("synacct"),
            (std::vector<std::vector<std::string>>{{"1", "1", "1"}, {"2", "2", "2"}}));
  ASSERT_EQ(tables.at("synsettings").size(), 1u);
  EXPECT_EQ(tables.at("synsettings")[0][1], "46356.8859056713");
  EXPECT_FALSE(FileExists(dir_.File("device/My Documents/Price.txt")));
}

// A text closing-price file goes to the device byte for byte and again with
// every later run of the program; an XML file goes as its conversion, which
// lives only for its run.
TEST_F(WholeRunTest, ClosingPriceFilesGoWithTheLedger) {
  const std::string device_price = DeviceFile("Price.txt");
  const std::string text = "date,2026-12-11,0\r\n" + std::string(1200, '1') + "\r\n";
  WriteFile(dir_.File("prices.txt"), text);
  host_.SetPairingPriceFile(dir_.File("prices.txt"));
  PutOnDevice(kPlainLedger);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ReadBytes(device_price), text);
  std::filesystem::remove(device_price);
  ScriptedUiHost later;  // its dialog leaves the price option alone
  later.SetPairingTicks(ScriptedUiHost::PairingTicks::kAll);
  SetCurrentUiHost(&later);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ReadBytes(device_price), text);

  std::string xml = "<?xml version=\"1.0\"?><ROOT><DATE>2026-12-11</DATE>";
  for (int i = 0; i < 60; ++i) {
    xml +=
        "<SPJ><DM>6000" + std::to_string(10 + i) + "</DM><JC>证券</JC><CS>1</CS><JG>9.5</JG></SPJ>";
  }
  WriteFile(dir_.File("prices.xml"), xml + "</ROOT>");
  ScriptedUiHost with_xml;
  with_xml.SetPairingPriceFile(dir_.File("prices.xml"));
  SetCurrentUiHost(&with_xml);
  ASSERT_EQ(Run(), 0);
  const std::string converted = dir_.File("home/XMLConvert.txt");
  EXPECT_EQ(sync_->FPriceFileName, converted);
  EXPECT_FALSE(FileExists(converted));
  const std::string first_lines = "date,2026-12-11,0\r\n8600010,证券,9.5\r\n";
  EXPECT_EQ(ReadBytes(device_price).substr(0, first_lines.size()), first_lines);
  std::filesystem::remove(device_price);
  SetCurrentUiHost(&later);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(sync_->FPriceFileName, "");
  EXPECT_FALSE(FileExists(device_price));
  SetCurrentUiHost(&host_);
}

// A later run on a handheld ledger with another stamp finds its pairings
// emptied before the pairing dialog: nothing is ticked, neither the desktop
// accounts the first run made nor the new ledger's account.
TEST_F(WholeRunTest, AnotherStampEmptiesThePairingsBeforeTheDialog) {
  PutOnDevice(kPlainLedger);
  host_.SetPairingTicks(ScriptedUiHost::PairingTicks::kAll);
  ASSERT_EQ(Run(), 0);
  PutOnDevice(kPlainLedger);
  host_.SetPairingTicks(ScriptedUiHost::PairingTicks::kAsListed);
  ASSERT_EQ(Run(), 0);
  PutOnDevice(kLaterLedger);
  ASSERT_EQ(Run(), 0);
  ASSERT_EQ(host_.PairingLists().size(), 3u);
  EXPECT_EQ(host_.PairingLists()[1], (std::vector<AcctChoice>{{"现金", true}, {"工资卡", true}}));
  EXPECT_EQ(host_.PairingLists()[2],
            (std::vector<AcctChoice>{{"现金", false}, {"工资卡", false}, {"零钱包", false}}));
  EXPECT_TRUE(Tables().at("synacct").empty());
}

// A windowed program takes the user's locale. Under one that writes a
// decimal comma the stamp is still stored and read back, so the next run on
// the same handheld ledger keeps its pairings.
TEST_F(WholeRunTest, ACommaLocaleKeepsTheStampAndThePairings) {
  CommaLocale comma;
  ASSERT_TRUE(comma.Active()) << comma.Problem();
  PutOnDevice(kPlainLedger);
  host_.SetPairingTicks(ScriptedUiHost::PairingTicks::kAll);
  ASSERT_EQ(Run(), 0);
  host_.SetPairingTicks(ScriptedUiHost::PairingTicks::kAsListed);
  ASSERT_EQ(Run(), 0);
  ASSERT_EQ(host_.PairingLists().size(), 2u);
  EXPECT_EQ(host_.PairingLists()[1], (std::vector<AcctChoice>{{"现金", true}, {"工资卡", true}}));
  EXPECT_EQ(Tables().at("synsettings"),
            (std::vector<std::vector<std::string>>{{"1", "46356.8859056713"}}));
}

TEST_F(WholeRunTest, TheRightPasswordAtTheLastPromptLetsTheRunGoOn) {
  PutOnDevice(kLockedLedger);
  host_.QueuePassword("口令ab 1");
  host_.QueuePassword("口令Ab1");
  host_.QueuePassword("口令Ab 1");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(host_.PasswordPrompts(), 3);
}

// A handheld password of 24 characters, as long as the file holds them, is
// typed in full.
TEST_F(WholeRunTest, ALongHandheldPasswordCanBeTyped) {
  PutOnDevice(R"({"version": 305419897, "password": "密码密码密码密码密码密码abcdefghijkl"})");
  host_.QueuePassword("密码密码密码密码密码密码abcdefghijkl");
  EXPECT_EQ(Run(), 0);
}

// The book's temporary copy is the desktop program's way back: a run keeps
// it, and never offers to restore a damaged book from it.
TEST_F(WholeRunTest, ADamagedBookEndsTheRunAndKeepsItsTemporaryCopy) {
  PutOnDevice(kPlainLedger);
  ASSERT_EQ(Run(), 0);
  const std::string temp_copy = dir_.File("install/Data/~$我的家");
  ASSERT_TRUE(FileExists(temp_copy));
  const std::string copy = ReadBytes(temp_copy);
  WriteFile(install_.default_book, std::string(4096, 'x'));
  const std::string device = ReadBytes(DeviceFile());
  ScriptedUiHost host;
  SetCurrentUiHost(&host);
  host.QueueYesNo(true);
  EXPECT_EQ(Run(), -1);
  SetCurrentUiHost(&host_);
  ASSERT_EQ(host.Boxes().size(), 2u);
  EXPECT_NE(host.Boxes()[0].text.find("账簿无法打开"), std::string::npos);
  EXPECT_EQ(host.Boxes()[1].text, "不能打开指定的家庭理财账簿！");
  EXPECT_EQ(host.StatusTexts().back(), "同步失败");
  EXPECT_EQ(ReadBytes(temp_copy), copy);
  EXPECT_EQ(ReadBytes(install_.default_book), std::string(4096, 'x'));
  EXPECT_EQ(ReadBytes(DeviceFile()), device);
}

// An error raised by a step (here the pairing dialog, asked to tick an
// account the list lacks) passes through the clean-up and leaves the run;
// the book is as the run's transaction found it.
TEST_F(WholeRunTest, AnErrorOfAStepPassesThroughTheCleanUp) {
  PutOnDevice(kPlainLedger);
  host_.SetPairingTicks(ScriptedUiHost::PairingTicks::kAll);
  ASSERT_EQ(Run(), 0);
  const BookTables before = Tables();
  PutOnDevice(kLaterLedger);
  host_.SetPairingNames({"没有这个账户"});
  try {
    Run();
    ADD_FAILURE() << "the run ended without the error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("没有这个账户"), std::string::npos);
  }
  EXPECT_EQ(host_.StatusTexts().back(), "同步失败");
  EXPECT_FALSE(host_.Busy());
  EXPECT_FALSE(sync_->FConnect->Connected());
  EXPECT_EQ(Tables(), before);
}

// The send's bound passes while the ledger file is on its way: the worker is
// asked to stop and waited for, and because the ledger arrived the run
// counts as sent and keeps its changes.
TEST_F(WholeRunTest, ALedgerThatArrivesAfterTheSendBoundStillCounts) {
  PutOnDevice(kPlainLedger);
  // The worker hands its status over to the run and waits for it; holding
  // the hand-over past the send's bound makes the bound pass for certain
  // while the ledger is on its way, however slowly the worker got there.
  constexpr std::chrono::milliseconds kSendBound(2000);
  sync_->SetTimeBounds(
      {std::chrono::milliseconds(300000), std::chrono::milliseconds(1000), kSendBound});
  on_status_ = [kSendBound](const std::string& text) {
    if (text == "已连接，正在发送数据...")
      std::this_thread::sleep_for(kSendBound + std::chrono::milliseconds(100));
  };
  host_.SetPairingTicks(ScriptedUiHost::PairingTicks::kAll);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(BoxTexts(host_), Texts{"数据同步完成！"});
  EXPECT_EQ(Tables().at("synacct").size(), 2u);
  EXPECT_EQ(WithoutCategories(HandheldFileToJson(ReadBytes(DeviceFile()))),
            WithoutCategories(HandheldFileToJson(HandheldFileFromJson(kPlainLedger))));
}

class RunFailureTest;

// The send's bound passes while the ledger file is on its way and the copy
// then fails: the worker is stopped and waited for, nothing arrived, and the
// run leaves the book as it was.
TEST_F(WholeRunTest, ASendThatTimesOutWithoutTheLedgerLeavesTheBookAsItWas) {
  PutOnDevice(kPlainLedger);
  host_.SetPairingTicks(ScriptedUiHost::PairingTicks::kAll);
  ASSERT_EQ(Run(), 0);
  PutOnDevice(kLaterLedger);
  const BookTables before = Tables();
  sync_->SetTimeBounds({std::chrono::milliseconds(300000), std::chrono::milliseconds(1000),
                        std::chrono::milliseconds(1)});
  on_status_ = [this](const std::string& text) {
    if (text != "已连接，正在发送数据...") return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::filesystem::remove_all(dir_.File("device/My Documents"));
  };
  ScriptedUiHost host;
  SetCurrentUiHost(&host);
  EXPECT_EQ(Run(), -1);
  SetCurrentUiHost(&host_);
  EXPECT_EQ(BoxTexts(host), Texts{"同步失败：无法同步数据到PDA！"});
  EXPECT_EQ(host.StatusTexts().back(), "同步失败");
  EXPECT_EQ(Tables(), before);
}

// The processor time this process has used, all threads together.
std::chrono::microseconds ProcessorTime() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto micros = [](const timeval& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
  };
  return micros(usage.ru_utime) + micros(usage.ru_stime);
}

// While the run waits for a device that does not answer, it waits on the
// worker's hand-over and the user interface's events: the process uses a
// small part of the time that passes, where a polling loop would use all
// of it.
TEST_F(WholeRunTest, WaitingForASlowDeviceLeavesTheProcessorIdle) {
  PutOnDevice(kPlainLedger);
  std::filesystem::remove_all(dir_.File("device"));
  sync_->SetTimeBounds({std::chrono::milliseconds(1500), std::chrono::milliseconds(1000),
                        std::chrono::milliseconds(300000)});
  std::chrono::microseconds cpu_start{}, cpu_end{};
  std::chrono::steady_clock::time_point wall_start, wall_end;
  on_status_ = [&](const std::string& text) {
    if (text == "开始接收PDA数据") {
      cpu_start = ProcessorTime();
      wall_start = std::chrono::steady_clock::now();
    }
    if (text == "同步失败") {
      cpu_end = ProcessorTime();
      wall_end = std::chrono::steady_clock::now();
    }
  };
  EXPECT_EQ(Run(), -1);
  const auto waited = std::chrono::duration_cast<std::chrono::microseconds>(wall_end - wall_start);
  ASSERT_GE(waited, std::chrono::milliseconds(1500));
  EXPECT_LT((cpu_end - cpu_start) * 10, waited)
      << "processor " << (cpu_end - cpu_start).count() << " us in " << waited.count() << " us";
}

// One exit of the failure table: what the case does after a first good run,
// the boxes it shows, and the status text just before the final one.
struct FailureCase {
  const char* name;
  std::function<void(RunFailureTest&)> arrange;
  Texts boxes;
  std::string status_before_end;
};

class RunFailureTest : public WholeRunTest, public ::testing::WithParamInterface<FailureCase> {
 public:
  // What the cases use of the fixture.
  void Library(const std::string& path) { UseLibrary(path); }
  std::string Dir(const std::string& name) const { return dir_.File(name); }
  void Device(const std::string& json) { PutOnDevice(json); }
  std::string DeviceLedger() const { return DeviceFile(); }
  void OnStatus(std::function<void(const std::string&)> act) { on_status_ = std::move(act); }
  TSynchronize& Sync() { return *sync_; }
  // The host of the failing run.
  ScriptedUiHost host{};
};

TEST_P(RunFailureTest, ShowsItsMessageAndLeavesEveryTableAsItWas) {
  const FailureCase& c = GetParam();
  PutOnDevice(kPlainLedger);
  host_.SetPairingTicks(ScriptedUiHost::PairingTicks::kAll);
  ASSERT_EQ(Run(), 0);

  // A later handheld ledger with another stamp: a run that kept anything
  // would change the staging tables, the pairings and the stamp.
  PutOnDevice(kLaterLedger);
  SetCurrentUiHost(&host);
  c.arrange(*this);
  const BookTables before = Tables();
  ASSERT_FALSE(before.at("synacct").empty());
  EXPECT_EQ(Run(), -1);
  SetCurrentUiHost(&host_);

  EXPECT_EQ(BoxTexts(host), c.boxes);
  for (const auto& box : host.Boxes()) EXPECT_EQ(box.flags, 48);
  ASSERT_GE(host.StatusTexts().size(), 2u);
  EXPECT_EQ(host.StatusTexts().back(), "同步失败");
  std::string status = c.status_before_end;
  if (status == "打开家庭理财账簿: ") status += install_.default_book;
  EXPECT_EQ(host.StatusTexts()[host.StatusTexts().size() - 2], status);
  EXPECT_FALSE(host.Busy());
  EXPECT_FALSE(sync_->FConnect->Connected());
  EXPECT_EQ(Tables(), before);
}

const FailureCase kFailures[] = {
    {"BookOfANewerVersion",
     [](RunFailureTest& t) {
       PlainBookConnection book(t.Dir("install/Data/我的家.lf4"));
       book.Exec("update TBSystem set SysValue=\"6.0\" where ID=0");
     },
     {"同步工具不支持此版本(6)的账簿，请与Quillo技术支持取得联系，以获得进一步的帮助！"},
     "打开家庭理财账簿: "},
    {"DeviceLibraryMissing",
     [](RunFailureTest& t) { t.Library(t.Dir("libnothing-here.so")); },
     {"同步失败：无法启动同步功能，请确认系统是否安装了ActiveSync！"},
     "开始接收PDA数据"},
    {"ReceiveTimeOut",
     [](RunFailureTest& t) {
       std::filesystem::remove_all(t.Dir("device"));
       t.Sync().SetTimeBounds({std::chrono::milliseconds(300), std::chrono::milliseconds(1000),
                               std::chrono::milliseconds(300000)});
     },
     {"同步失败：读取PDA中的数据超时，请确认PDA是否连接到PC上！"},
     "开始接收PDA数据"},
    {"ReceiveFails",
     [](RunFailureTest& t) { std::filesystem::remove(t.DeviceLedger()); },
     {},
     "打开移动设备文件出错！同步终止。"},
    {"UnknownFileFormat",
     [](RunFailureTest& t) { WriteFile(t.DeviceLedger(), UnknownFormatFile(kLaterLedger)); },
     {"同步失败：不能识别PDA数据格式！"},
     "已连接，正在接收数据..."},
    {"ThreeWrongPasswords",
     [](RunFailureTest& t) {
       t.Device(kLockedLedger);
       for (const char* typed : {"口令", "口令ab 1", ""}) t.host.QueuePassword(typed);
     },
     {"同步失败：用户没有访问PDA数据的权限！"},
     "已连接，正在接收数据..."},
    {"PasswordPromptCancelled",
     [](RunFailureTest& t) {
       t.Device(kLockedLedger);
       t.host.QueuePasswordCancel();
     },
     {"同步失败：用户没有访问PDA数据的权限！"},
     "已连接，正在接收数据..."},
    {"PairingCancelled",
     [](RunFailureTest& t) { t.host.SetPairingCancel(true); },
     {"数据同步被用户取消！"},
     "开始同步PDA和账簿中的数据"},
    {"ExportFails",
     [](RunFailureTest& t) {
       // The local copy cannot be replaced by the new handheld file.
       t.OnStatus([&t](const std::string& text) {
         if (text != "开始同步交易记录") return;
         std::filesystem::remove(t.Dir("home/SyncData.tmp"));
         std::filesystem::create_directories(t.Dir("home/SyncData.tmp/in the way"));
       });
     },
     {"同步失败：生成PDA数据文件时出错！"},
     "开始同步交易记录"},
    {"SendFails",
     [](RunFailureTest& t) {
       t.OnStatus([&t](const std::string& text) {
         if (text == "开始发送数据到PDA") std::filesystem::remove_all(t.Dir("device/My Documents"));
       });
     },
     {"同步失败：无法同步数据到PDA！"},
     "打开移动设备账簿文件出错，重试4"},
};

INSTANTIATE_TEST_SUITE_P(FailureTable, RunFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace quillo::test
