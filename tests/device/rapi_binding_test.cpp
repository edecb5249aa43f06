/*
 * Tests the binding that loads the device library named through UseLibrary and forwards each Ce
 * call to it. It covers what each wrapper answers when the library or one entry point is missing,
 * and shows that checking for the library does not load it. It also shows that a failed load is
 * tried again, and that CeRapiInit blocks until the device folder appears or CeRapiUninit closes
 * the link.
 */
#include <thread>

#include "device_fixture.h"

namespace quillo::test {
namespace {

using RapiBindingTest = DeviceTest;

TEST_F(RapiBindingTest, WithoutTheLibraryEveryWrapperGivesItsUnavailableAnswer) {
  UseLibrary((dir_.Path() + "/libnothing-here.so").c_str());
  ConnectDevice();
  WriteFile(DeviceFile("LARKF.DAT"), "data");

  EXPECT_FALSE(LoadRapi());
  EXPECT_FALSE(RapiLibraryPresent());
  EXPECT_FALSE(RapiConnected());
  // With no library loaded, init and uninit answer -1, the create wrapper gives the invalid
  // handle, read, write and close give 0, and the size wrapper gives 0xFFFFFFFF.
  EXPECT_EQ(CeRapiInit(), -1);
  EXPECT_EQ(CeRapiUninit(), -1);
  const std::u16string path = u"\\My Documents\\LARKF.DAT";
  EXPECT_EQ(CeCreateFile(path.c_str(), kRapiGenericRead, kRapiShareRead, nullptr, kRapiOpenExisting,
                         kRapiAttributeNormal, nullptr),
            InvalidRapiHandle());
  char buffer[8];
  RapiDword done = 7;
  EXPECT_EQ(CeReadFile(reinterpret_cast<RapiHandle>(0x104), buffer, 8, &done, nullptr), 0);
  EXPECT_EQ(CeWriteFile(reinterpret_cast<RapiHandle>(0x104), buffer, 8, &done, nullptr), 0);
  EXPECT_EQ(CeCloseHandle(reinterpret_cast<RapiHandle>(0x104)), 0);
  RapiDword high = 0;
  EXPECT_EQ(CeGetFileSize(reinterpret_cast<RapiHandle>(0x104), &high), 0xFFFFFFFFu);
  // None of the calls above left a library loaded.
  EXPECT_FALSE(RapiLoaded());
}

TEST_F(RapiBindingTest, ALibraryLackingOneEntryPointAnswersForThatOneOnly) {
  UseLibrary(QUILLO_RAPI_NO_INIT_LIBRARY);
  ConnectDevice();
  WriteFile(DeviceFile("LARKF.DAT"), "ledger");

  ASSERT_TRUE(LoadRapi());
  // Only the missing CeRapiInit falls back to -1; the file calls below and CeRapiUninit still
  // reach the library.
  EXPECT_EQ(CeRapiInit(), -1);
  EXPECT_FALSE(RapiConnected());

  const std::u16string path = u"\\My Documents\\LARKF.DAT";
  RapiHandle file = CeCreateFile(path.c_str(), kRapiGenericRead, kRapiShareRead, nullptr,
                                 kRapiOpenExisting, kRapiAttributeNormal, nullptr);
  ASSERT_NE(file, InvalidRapiHandle());
  RapiDword high = 9;
  // The device file holds the six bytes of "ledger", and the high word is overwritten with 0
  // though it started at 9.
  EXPECT_EQ(CeGetFileSize(file, &high), 6u);
  EXPECT_EQ(high, 0u);
  char buffer[16] = {};
  RapiDword read = 0;
  EXPECT_NE(CeReadFile(file, buffer, sizeof buffer, &read, nullptr), 0);
  EXPECT_EQ(std::string(buffer, read), "ledger");
  EXPECT_NE(CeCloseHandle(file), 0);
  EXPECT_EQ(CeRapiUninit(), 0);
}

TEST_F(RapiBindingTest, TheDefaultNameIsFoundInTheProgramFolder) {
  UseLibrary(nullptr);
  EXPECT_EQ(RapiLibraryName(), "libquillo-rapi.so");
  EXPECT_TRUE(RapiLibraryPresent());
  EXPECT_FALSE(RapiLoaded()) << "the presence test leaves the binding as it was";
  EXPECT_TRUE(LoadRapi());
  EXPECT_TRUE(RapiLoaded());
  UnloadRapi();
  EXPECT_FALSE(RapiLoaded());
}

TEST_F(RapiBindingTest, AFailedLoadIsTriedAgainByTheNextCall) {
  // The named file does not exist yet, so the first load fails; that failure is not remembered,
  // and the load after the copy succeeds.
  UseLibrary((dir_.Path() + "/libquillo-rapi.so").c_str());
  EXPECT_FALSE(LoadRapi());
  std::filesystem::copy_file(QUILLO_BIN_DIR "/libquillo-rapi.so",
                             dir_.Path() + "/libquillo-rapi.so");
  EXPECT_TRUE(LoadRapi());
}

TEST_F(RapiBindingTest, ProgramEndWithoutALoadedLibraryLoadsNothing) {
  CloseDeviceLink();
  UnloadRapi();
  EXPECT_FALSE(RapiLoaded());
}

// The device link is a folder: connecting waits for it to appear.
TEST_F(RapiBindingTest, ConnectWaitsUntilTheDeviceFolderExists) {
  ASSERT_TRUE(LoadRapi());
  RapiResult answer = 99;
  // The init runs on its own thread because it blocks until ConnectDevice creates the device
  // folder.
  std::thread connect([&answer] { answer = CeRapiInit(); });
  ConnectDevice();
  connect.join();
  EXPECT_EQ(answer, kRapiOk);
}

TEST_F(RapiBindingTest, ClosingTheLinkEndsAConnectThatWaits) {
  ASSERT_TRUE(LoadRapi());
  RapiResult answer = 99;
  std::thread connect([&answer] { answer = CeRapiInit(); });
  // Uninit from the test thread ends the blocked init with kRapiFail.
  EXPECT_EQ(CeRapiUninit(), kRapiOk);
  connect.join();
  EXPECT_EQ(answer, kRapiFail);
  EXPECT_EQ(CeRapiInit(), kRapiFail) << "a closed link no longer waits";
  UnloadRapi();
  // Loaded again, the library starts afresh and waits for the device.
  ASSERT_TRUE(LoadRapi());
  std::thread again([&answer] { answer = CeRapiInit(); });
  ConnectDevice();
  again.join();
  EXPECT_EQ(answer, kRapiOk);
}

}  // namespace
}  // namespace quillo::test
