/*
 * Runs the TReceive and TSend workers against the folder-backed device and checks their result
 * codes, status texts and the files they leave. A receive copies one device file to a local path
 * and ends with 1, or with -1 and one failure text; while it cannot connect it keeps trying until
 * stopped. A send copies the ledger and then any named price file, ending with 1 once the ledger
 * is copied or with 0 after four failure texts. Texts and the end notification reach the UI
 * thread, where on_text_ lets a test pull the device or stop the worker at a chosen point.
 */
#include <atomic>

#include "device_fixture.h"

namespace quillo::test {
namespace {

using TransferWorkersTest = DeviceTest;
using Texts = std::vector<std::string>;

constexpr const char* kReceiving = "已连接，正在接收数据...";
constexpr const char* kSendingData = "已连接，正在发送数据...";
constexpr const char* kSendingPrice = "已连接，正在发送收盘价文件...";

// The sizes around one copy block.
class CopySizeTest : public DeviceTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(CopySizeTest, AFileGoesFromTheDeviceAndBackWhole) {
  const std::size_t size = GetParam();
  ConnectDevice();
  WriteFile(DeviceFile("LARKF.DAT"), Pattern(size, 1));
  const std::string local = dir_.File("SyncData.tmp");
  // The local file starts longer than any copy, so an exact match afterwards shows the receive
  // truncates it rather than overwriting in place.
  WriteFile(local, "a longer leftover of an earlier run" + Pattern(5000));

  Outcome received = Receive(local);
  EXPECT_EQ(received.result, 1);
  EXPECT_EQ(received.texts, Texts{kReceiving});
  EXPECT_TRUE(received.on_ui_thread);
  EXPECT_EQ(ReadFile(local), Pattern(size, 1));

  WriteFile(local, Pattern(size, 2));
  Outcome sent = Send(local);
  EXPECT_EQ(sent.result, 1);
  EXPECT_EQ(sent.texts, Texts{kSendingData});
  EXPECT_TRUE(sent.on_ui_thread);
  EXPECT_EQ(ReadFile(DeviceFile("LARKF.DAT")), Pattern(size, 2));
  // No price path is passed, so the send posts only its data text and creates no price file.
  EXPECT_FALSE(std::filesystem::exists(DeviceFile("Price.txt")));
}

// 0 checks an empty file, 4095 to 4097 sit on either side of 4096 bytes, and 100000 takes many
// blocks.
INSTANTIATE_TEST_SUITE_P(Sizes, CopySizeTest, ::testing::Values(0u, 4095u, 4096u, 4097u, 100000u));

// A handheld file fetched from the device, changed on the desktop and sent
// back with a price file: every status text reaches the UI thread, in order.
TEST_F(TransferWorkersTest, ARunCopiesTheLedgerInAndOutWithItsTextsInOrder) {
  ConnectDevice();
  WriteFile(DeviceFile("LARKF.DAT"), Pattern(10000, 3));
  const std::string local = dir_.File("SyncData.tmp");
  const std::string price = dir_.File("prices.txt");
  WriteFile(price, "600000,12.5\n");

  Texts all;
  // on_text_ collects the texts of both workers, giving the order across the whole run.
  on_text_ = [&all](const std::string& text) { all.push_back(text); };
  ASSERT_EQ(Receive(local).result, 1);
  // Appending to the received copy makes the sent ledger differ from the device's, so the check
  // below shows it was replaced.
  WriteFile(local, ReadFile(local) + "appended on the desktop");
  Outcome sent = Send(local, price);

  EXPECT_EQ(sent.result, 1);
  EXPECT_TRUE(sent.on_ui_thread);
  EXPECT_EQ(all, (Texts{kReceiving, kSendingData, kSendingPrice}));
  EXPECT_EQ(ReadFile(DeviceFile("LARKF.DAT")), Pattern(10000, 3) + "appended on the desktop");
  EXPECT_EQ(ReadFile(DeviceFile("Price.txt")), "600000,12.5\n");
}

TEST_F(TransferWorkersTest, ReceiveEndsWithItsFailureTexts) {
  ConnectDevice();
  WriteFile(DeviceFile("LARKF.DAT"), "ledger");
  struct Case {
    const char* name;
    std::string local;
    std::string remote;
    const char* text;
  };
  // Each case ends the receive at once with -1 and one text. A missing device file or a device
  // path one unit over kMaxDevicePath gives the device-side text. A missing desktop folder or an
  // overlong local name gives the desktop-side text.
  const Case cases[] = {
      {"no device file", dir_.File("a.tmp"), "\\My Documents\\MISSING.DAT",
       "打开移动设备文件出错！同步终止。"},
      {"device path too long", dir_.File("b.tmp"), "\\" + std::string(kMaxDevicePath, 'x'),
       "打开移动设备文件出错！同步终止。"},
      {"desktop folder missing", dir_.File("no/such/folder/c.tmp"), kDeviceLedger,
       "打开桌面文件出错！同步终止。"},
      {"desktop path too long", "/tmp/" + std::string(5000, 'y'), kDeviceLedger,
       "打开桌面文件出错！同步终止。"},
  };
  for (const Case& c : cases) {
    Outcome outcome = Receive(c.local, c.remote);
    EXPECT_EQ(outcome.result, -1) << c.name;
    EXPECT_EQ(outcome.texts, Texts{c.text}) << c.name;
  }
  // None of the failed receives changed the device file.
  EXPECT_EQ(ReadFile(DeviceFile("LARKF.DAT")), "ledger");
}

TEST_F(TransferWorkersTest, AReceiveCutShortIsAFailureWithATextOfItsOwn) {
  ConnectDevice();
  WriteFile(DeviceFile("LARKF.DAT"), Pattern(100000));
  // The device is pulled once the copy has begun.
  on_text_ = [this](const std::string& text) {
    // The text is handled on the UI thread while the worker copies 100000 bytes, so the device
    // vanishes mid-copy and the receive posts the incomplete-copy text.
    if (text == kReceiving) DisconnectDevice();
  };
  Outcome outcome = Receive(dir_.File("SyncData.tmp"));
  EXPECT_EQ(outcome.result, -1);
  EXPECT_EQ(outcome.texts, (Texts{kReceiving, "接收移动设备文件不完整！同步终止。"}));
}

TEST_F(TransferWorkersTest, AReceiveWithoutCeRapiInitWaitsUntilStopped) {
  UseLibrary(QUILLO_RAPI_NO_INIT_LIBRARY);
  ConnectDevice();
  WriteFile(DeviceFile("LARKF.DAT"), "ledger");
  Outcome outcome;
  bool finished = false;
  auto* worker = new TReceive(dir_.File("SyncData.tmp"), kDeviceLedger, Recorder(outcome));
  worker->SetRetryPause(std::chrono::milliseconds(1));
  worker->SetFreeOnTerminate(true);
  worker->SetOnTerminate(Finisher(outcome, finished));
  worker->Start();
  // It keeps trying; nothing ends it but a stop request.
  for (int pass = 0; pass < 5; ++pass) host_.WaitForMessages(20);
  // With CeRapiInit missing from the library the worker has not ended on its own after five pumps.
  EXPECT_FALSE(finished);
  worker->Terminate();
  PumpUntil([&] { return finished; });
  EXPECT_EQ(outcome.result, -1);
  EXPECT_TRUE(outcome.texts.empty());
  // A stopped receive ends with -1, posts no text and never creates the local file.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("SyncData.tmp")));
}

TEST_F(TransferWorkersTest, AReceiveWithoutTheLibraryWaitsUntilStopped) {
  UseLibrary((dir_.Path() + "/libnothing-here.so").c_str());
  Outcome outcome;
  bool finished = false;
  // With no library to load the receive never connects, and only Terminate ends it, again with -1
  // and no text.
  TReceive* worker = StartReceive(dir_.File("SyncData.tmp"), kDeviceLedger, Recorder(outcome),
                                  Finisher(outcome, finished));
  worker->Terminate();
  PumpUntil([&] { return finished; });
  EXPECT_EQ(outcome.result, -1);
  EXPECT_TRUE(outcome.texts.empty());
}

// A stop does not interrupt the wait for the device: the worker goes on
// waiting, and copies once the device is there.
TEST_F(TransferWorkersTest, AStopWhileWaitingForTheDeviceLetsTheWaitEndNormally) {
  Outcome outcome;
  bool finished = false;
  TReceive* worker = StartReceive(dir_.File("SyncData.tmp"), kDeviceLedger, Recorder(outcome),
                                  Finisher(outcome, finished));
  // Unlike the two tests above, the library is loaded here, and the worker is still unfinished
  // after five pumps despite the stop.
  worker->Terminate();
  for (int pass = 0; pass < 5; ++pass) host_.WaitForMessages(20);
  EXPECT_FALSE(finished);
  // The device appears with its ledger in place.
  const std::string staged = dir_.File("staged");
  std::filesystem::create_directories(staged + "/My Documents");
  WriteFile(staged + "/My Documents/LARKF.DAT", Pattern(5000));
  // Renaming a prepared folder into place makes the device appear with its ledger already there,
  // so the worker never finds the folder without the file.
  std::filesystem::rename(staged, root_);
  PumpUntil([&] { return finished; });
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.texts, Texts{kReceiving});
  EXPECT_EQ(ReadFile(dir_.File("SyncData.tmp")), Pattern(5000));
}

TEST_F(TransferWorkersTest, ProgramEndEndsAReceiveStillWaitingForTheDevice) {
  Outcome outcome;
  bool finished = false;
  StartReceive(dir_.File("SyncData.tmp"), kDeviceLedger, Recorder(outcome),
               Finisher(outcome, finished));
  // When CloseDeviceLink returns, no worker runs, the notification has already set finished
  // without any pumping, and the library is unloaded.
  CloseDeviceLink();
  EXPECT_EQ(RunningWorkerCount(), 0);
  EXPECT_TRUE(finished);
  EXPECT_EQ(outcome.result, -1);
  EXPECT_FALSE(RapiLoaded());
}

TEST_F(TransferWorkersTest, SendRetriesWithItsTexts) {
  const std::string ledger = dir_.File("SyncData.tmp");
  const std::string price = dir_.File("prices.txt");
  const std::string nowhere = dir_.File("missing.txt");
  struct Case {
    const char* name;
    bool device_folder;  // "My Documents" exists on the device
    std::string local_data;
    std::string local_price;
    Texts texts;
  };
  // Four failure texts end a send with 0. Desktop-side texts end in 0, while device-side texts are
  // numbered 1 to 4, and with both files named the ledger and price texts alternate.
  const Case cases[] = {
      {"desktop ledger missing", true, nowhere, "", Texts(4, "打开桌面账簿文件出错，重试0")},
      {"device ledger cannot be created",
       false,
       ledger,
       "",
       {"打开移动设备账簿文件出错，重试1", "打开移动设备账簿文件出错，重试2",
        "打开移动设备账簿文件出错，重试3", "打开移动设备账簿文件出错，重试4"}},
      {"both desktop files missing",
       true,
       nowhere,
       nowhere,
       {"打开桌面账簿文件出错，重试0", "打开桌面收盘价文件出错，重试0",
        "打开桌面账簿文件出错，重试0", "打开桌面收盘价文件出错，重试0"}},
      {"both device files cannot be created",
       false,
       ledger,
       price,
       {"打开移动设备账簿文件出错，重试1", "打开移动设备收盘价文件出错，重试2",
        "打开移动设备账簿文件出错，重试3", "打开移动设备收盘价文件出错，重试4"}},
  };
  WriteFile(ledger, "ledger");
  WriteFile(price, "prices");
  for (const Case& c : cases) {
    DisconnectDevice();
    // Each case starts from a fresh root; with no My Documents folder the device is there but no
    // file can be created in it.
    std::filesystem::create_directories(c.device_folder ? root_ + "/My Documents" : root_);
    Outcome outcome = Send(c.local_data, c.local_price);
    EXPECT_EQ(outcome.result, 0) << c.name;
    EXPECT_EQ(outcome.texts, c.texts) << c.name;
  }
}

// The device would keep its old ledger: a price file alone is no send, and
// the worker goes on trying the ledger file until its failures pass 3.
TEST_F(TransferWorkersTest, APriceFileThatArrivesWhenTheLedgerFailsIsNoSend) {
  ConnectDevice();
  WriteFile(DeviceFile("LARKF.DAT"), "old ledger");
  const std::string price = dir_.File("prices.txt");
  WriteFile(price, "prices");
  // The ledger is missing on the desktop while the price file is present, so each of the four
  // passes posts the ledger failure and then sends the price file, yet the result stays 0.
  Outcome outcome = Send(dir_.File("missing.tmp"), price);
  EXPECT_EQ(outcome.result, 0);
  Texts expected;
  for (int pass = 0; pass < 4; ++pass) {
    expected.push_back("打开桌面账簿文件出错，重试0");
    expected.push_back(kSendingPrice);
  }
  EXPECT_EQ(outcome.texts, expected);
  EXPECT_EQ(ReadFile(DeviceFile("Price.txt")), "prices");
  EXPECT_EQ(ReadFile(DeviceFile("LARKF.DAT")), "old ledger");
}

// A stop asked for while the ledger file is on its way: it arrives, and the
// price file is not started.
TEST_F(TransferWorkersTest, NoCopyStartsAfterAStop) {
  ConnectDevice();
  const std::string ledger = dir_.File("SyncData.tmp");
  const std::string price = dir_.File("prices.txt");
  WriteFile(ledger, Pattern(9000));
  WriteFile(price, "prices");
  Outcome outcome;
  bool finished = false;
  TSend* worker = nullptr;
  on_text_ = [&](const std::string& text) {
    // on_text_ runs only while PumpUntil pumps, after StartSend has returned, so worker is set by
    // the time this stop is asked for.
    if (text == kSendingData) worker->Terminate();
  };
  worker = StartSend(ledger, kDeviceLedger, price, kDevicePrice, Recorder(outcome),
                     Finisher(outcome, finished));
  PumpUntil([&] { return finished; });
  // The ledger copy under way still counts, giving 1.
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.texts, Texts{kSendingData});
  EXPECT_EQ(ReadFile(DeviceFile("LARKF.DAT")), Pattern(9000));
  EXPECT_FALSE(std::filesystem::exists(DeviceFile("Price.txt")));
}

TEST_F(TransferWorkersTest, SendWorksWithoutCeRapiInit) {
  UseLibrary(QUILLO_RAPI_NO_INIT_LIBRARY);
  ConnectDevice();
  const std::string ledger = dir_.File("SyncData.tmp");
  WriteFile(ledger, Pattern(9000));
  // A library without CeRapiInit still lets the send copy the whole ledger.
  EXPECT_EQ(Send(ledger).result, 1);
  EXPECT_EQ(ReadFile(DeviceFile("LARKF.DAT")), Pattern(9000));
}

TEST_F(TransferWorkersTest, SendWithoutTheLibraryFailsAfterFourAttempts) {
  UseLibrary((dir_.Path() + "/libnothing-here.so").c_str());
  const std::string ledger = dir_.File("SyncData.tmp");
  WriteFile(ledger, "ledger");
  Outcome outcome = Send(ledger);
  EXPECT_EQ(outcome.result, 0);
  // With no library each attempt fails to create the device ledger, and the fourth numbered text
  // ends the send with 0.
  EXPECT_EQ(outcome.texts,
            (Texts{"打开移动设备账簿文件出错，重试1", "打开移动设备账簿文件出错，重试2",
                   "打开移动设备账簿文件出错，重试3", "打开移动设备账簿文件出错，重试4"}));
}

// Short writes never count as sent, and the device keeps its good ledger.
TEST_F(TransferWorkersTest, ShortWritesAreFailedAttempts) {
  UseLibrary(QUILLO_RAPI_SHORT_WRITES_LIBRARY);
  ConnectDevice();
  WriteFile(DeviceFile("LARKF.DAT"), "good ledger");
  const std::string ledger = dir_.File("SyncData.tmp");
  WriteFile(ledger, Pattern(5000));
  Outcome outcome = Send(ledger);
  EXPECT_EQ(outcome.result, 0);
  // Each pass posts the sending text and then the incomplete text with its count, and after the
  // fourth the send gives up with 0.
  EXPECT_EQ(outcome.texts,
            (Texts{kSendingData, "发送账簿文件不完整，重试1", kSendingData,
                   "发送账簿文件不完整，重试2", kSendingData, "发送账簿文件不完整，重试3",
                   kSendingData, "发送账簿文件不完整，重试4"}));
  EXPECT_EQ(ReadFile(DeviceFile("LARKF.DAT")), "good ledger");
}

// The device is pulled in the middle of the first copy and plugged in again
// while the worker retries: the second complete copy counts.
TEST_F(TransferWorkersTest, ASendCutShortIsRetried) {
  ConnectDevice();
  WriteFile(DeviceFile("LARKF.DAT"), "old ledger");
  const std::string ledger = dir_.File("SyncData.tmp");
  WriteFile(ledger, Pattern(100000));
  const std::string away = dir_.File("away");
  int sending = 0;
  on_text_ = [&](const std::string& text) {
    // The first sending text pulls the device mid-copy, and the next attempt cannot create the
    // device file. That second failure text plugs the device back in, so the third attempt copies
    // the whole file and ends with 1.
    if (text == kSendingData && ++sending == 1) std::filesystem::rename(root_, away);
    if (text == "打开移动设备账簿文件出错，重试2") std::filesystem::rename(away, root_);
  };
  Outcome outcome = Send(ledger);
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.texts, (Texts{kSendingData, "发送账簿文件不完整，重试1",
                                  "打开移动设备账簿文件出错，重试2", kSendingData}));
  EXPECT_EQ(ReadFile(DeviceFile("LARKF.DAT")), Pattern(100000));
}

TEST_F(TransferWorkersTest, AStopEndsTheSendRetriesEarly) {
  const std::string ledger = dir_.File("SyncData.tmp");
  WriteFile(ledger, "ledger");
  ConnectDevice();
  // The device root exists but its My Documents folder is gone, so creating the device ledger
  // fails.
  std::filesystem::remove_all(root_ + "/My Documents");
  Outcome outcome;
  bool finished = false;
  TSend* worker = nullptr;
  // The first text of any kind asks for a stop, so the send ends after one failure, well before
  // four, still with 0.
  on_text_ = [&](const std::string&) { worker->Terminate(); };
  worker = StartSend(ledger, kDeviceLedger, "", kDevicePrice, Recorder(outcome),
                     Finisher(outcome, finished));
  PumpUntil([&] { return finished; });
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.texts, Texts{"打开移动设备账簿文件出错，重试1"});
}

}  // namespace
}  // namespace quillo::test

namespace quillo::test {
namespace {

TEST_F(TransferWorkersTest, AWorkerThatDoesNotFreeItselfIsWaitedFor) {
  ConnectDevice();
  const std::string ledger = dir_.File("SyncData.tmp");
  WriteFile(ledger, Pattern(4096));
  Outcome outcome;
  bool finished = false;
  // A worker on the stack that is not set to free itself; WaitFor gives its result, 1 here, and
  // the test pumps no messages before it.
  TSend worker(ledger, kDeviceLedger, "", kDevicePrice, Recorder(outcome));
  worker.SetOnTerminate(Finisher(outcome, finished));
  worker.Start();
  EXPECT_EQ(worker.WaitFor(), 1);
  EXPECT_TRUE(finished) << "the notification has run when the wait ends";
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(ReadFile(DeviceFile("LARKF.DAT")), Pattern(4096));
}

TEST_F(TransferWorkersTest, DeletingAWorkerThatDoesNotFreeItselfStopsItFirst) {
  UseLibrary(QUILLO_RAPI_NO_INIT_LIBRARY);
  Outcome outcome;
  bool finished = false;
  auto worker =
      std::make_unique<TReceive>(dir_.File("SyncData.tmp"), kDeviceLedger, Recorder(outcome));
  worker->SetOnTerminate(Finisher(outcome, finished));
  worker->Start();
  // With CeRapiInit missing the receive would retry without end; destroying it stops it, and the
  // notification has run with -1 before reset returns.
  worker.reset();
  EXPECT_TRUE(finished);
  EXPECT_EQ(outcome.result, -1);
}

}  // namespace
}  // namespace quillo::test
