/*
 * Checks the device library's file calls on the fixture's folder-backed device. A create-always
 * file takes the place of the device file only when its close succeeds, and a failed or short
 * write makes the close fail and leaves the old file. Device paths open only plain files inside
 * the device folder, and a path past kMaxDevicePath or an absent device is refused. The helpers
 * wrap CeCreateFile and CeWriteFile, and each test checks the outcome by reading the device folder
 * directly.
 */
#include "device_fixture.h"
#include "platform/code_page.h"

namespace quillo::test {
namespace {

using DeviceLibraryTest = DeviceTest;

RapiHandle CreateAlways(const std::u16string& path) {
  return CeCreateFile(path.c_str(), kRapiGenericWrite, kRapiShareRead, nullptr, kRapiCreateAlways,
                      kRapiAttributeNormal, nullptr);
}

RapiHandle OpenExisting(const std::u16string& path) {
  return CeCreateFile(path.c_str(), kRapiGenericRead, kRapiShareRead, nullptr, kRapiOpenExisting,
                      kRapiAttributeNormal, nullptr);
}

// True only when the call reports success and the count written covers the whole string, so a
// partial write counts as a failure.
bool WriteAll(RapiHandle file, const std::string& bytes) {
  RapiDword written = 0;
  return CeWriteFile(file, bytes.data(), static_cast<RapiDword>(bytes.size()), &written, nullptr) !=
             0 &&
         written == bytes.size();
}

TEST_F(DeviceLibraryTest, ANewFileReplacesTheDeviceFileOnlyWhenClosed) {
  ConnectDevice();
  WriteFile(DeviceFile("LARKF.DAT"), "old ledger");

  RapiHandle file = CreateAlways(u"\\My Documents\\LARKF.DAT");
  ASSERT_NE(file, InvalidRapiHandle());
  ASSERT_TRUE(WriteAll(file, "new ledger, longer"));
  // Until the close the new bytes are kept apart, so the device file still reads as before.
  EXPECT_EQ(ReadFile(DeviceFile("LARKF.DAT")), "old ledger") << "the handheld sees the old file";
  EXPECT_NE(CeCloseHandle(file), 0);
  EXPECT_EQ(ReadFile(DeviceFile("LARKF.DAT")), "new ledger, longer");
  // Exactly one entry in the folder means the replacement left no side file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ + "/My Documents"),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary file is left";
}

TEST_F(DeviceLibraryTest, ADeviceThatGoesAwayBeforeTheCloseKeepsNoHalfFile) {
  ConnectDevice();
  WriteFile(DeviceFile("LARKF.DAT"), "old ledger");
  RapiHandle file = CreateAlways(u"\\My Documents\\LARKF.DAT");
  ASSERT_NE(file, InvalidRapiHandle());
  ASSERT_TRUE(WriteAll(file, "part"));
  const std::string away = dir_.File("away");
  std::filesystem::rename(root_, away);  // the device is pulled
  // With the folder gone the next write fails, and the close then reports failure instead of
  // putting the partial file in place.
  EXPECT_FALSE(WriteAll(file, "rest"));
  EXPECT_EQ(CeCloseHandle(file), 0);
  std::filesystem::rename(away, root_);  // and plugged in again
  EXPECT_EQ(ReadFile(DeviceFile("LARKF.DAT")), "old ledger");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ + "/My Documents"),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary file is left";
}

TEST_F(DeviceLibraryTest, DevicePathsMapIntoTheDeviceFolderOnly) {
  ConnectDevice();
  WriteFile(DeviceFile("账本.DAT"), "x");
  WriteFile(dir_.File("outside"), "secret");
  struct Case {
    std::u16string path;
    bool opens;
  };
  // Only the first path, absolute and with single backslashes, opens. A missing leading backslash,
  // dot segments, doubled or forward separators, a lone surrogate and a folder are each refused,
  // and so is the escape to the file outside the device folder.
  const Case cases[] = {
      {u"\\My Documents\\账本.DAT", true},
      {u"My Documents\\账本.DAT", false},
      {u"\\My Documents\\..\\..\\outside", false},
      {u"\\My Documents\\.\\账本.DAT", false},
      {u"\\My Documents\\\\账本.DAT", false},
      {u"\\My Documents/账本.DAT", false},
      {u"\\My Documents\\\xD800.DAT", false},
      {u"\\My Documents", false},  // a folder is not a file
  };
  for (const Case& c : cases) {
    RapiHandle file = OpenExisting(c.path);
    EXPECT_EQ(file != InvalidRapiHandle(), c.opens) << Utf16ToUtf8(c.path);
    if (file != InvalidRapiHandle()) CeCloseHandle(file);
  }
}

TEST_F(DeviceLibraryTest, APathLongerThanTheDeviceAllowsIsRefused) {
  ConnectDevice();
  const std::u16string folder = u"\\My Documents\\";
  // The path fills exactly kMaxDevicePath code units, so it must open, while one unit more is
  // refused.
  const std::u16string longest = folder + std::u16string(kMaxDevicePath - folder.size(), u'a');
  RapiHandle file = CreateAlways(longest);
  ASSERT_NE(file, InvalidRapiHandle());
  EXPECT_NE(CeCloseHandle(file), 0);
  EXPECT_EQ(CreateAlways(longest + u"a"), InvalidRapiHandle());
}

TEST_F(DeviceLibraryTest, NothingOpensWhileTheDeviceIsAway) {
  // Before ConnectDevice the device folder does not exist, so even a file in the device root
  // cannot be created.
  EXPECT_EQ(CreateAlways(u"\\LARKF.DAT"), InvalidRapiHandle());
  ConnectDevice();
  RapiHandle file = CreateAlways(u"\\LARKF.DAT");
  EXPECT_NE(file, InvalidRapiHandle());
  CeCloseHandle(file);
}

TEST_F(DeviceLibraryTest, AShortWriteLeavesTheDeviceFileAsItWas) {
  UseLibrary(QUILLO_RAPI_SHORT_WRITES_LIBRARY);
  ConnectDevice();
  WriteFile(DeviceFile("LARKF.DAT"), "good ledger");
  RapiHandle file = CreateAlways(u"\\My Documents\\LARKF.DAT");
  ASSERT_NE(file, InvalidRapiHandle());
  const std::string bytes = Pattern(4096);
  RapiDword written = 0;
  // This library variant reports success with a count under 4096, so only the count shows the
  // loss, and the close then refuses to replace the good ledger.
  EXPECT_NE(CeWriteFile(file, bytes.data(), 4096, &written, nullptr), 0);
  EXPECT_LT(written, 4096u);
  EXPECT_EQ(CeCloseHandle(file), 0);
  EXPECT_EQ(ReadFile(DeviceFile("LARKF.DAT")), "good ledger");
}

}  // namespace
}  // namespace quillo::test
