#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "device/device_link.h"
#include "device/rapi_binding.h"
#include "device/t_receive.h"
#include "device/t_send.h"
#include "platform/scripted_ui_host.h"
#include "support/temp_dir.h"

namespace quillo::test {

inline constexpr const char* kDeviceLedger = "\\My Documents\\LARKF.DAT";
inline constexpr const char* kDevicePrice = "\\My Documents\\Price.txt";

// `size` bytes that differ from block to block, so that a block copied twice
// or left out shows.
inline std::string Pattern(std::size_t size, unsigned seed = 1) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed * 7) % 251);
  return bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A folder-backed device in a fresh folder, the device library named by its
// full path, and a scripted UI host whose thread (the test's) is the UI
// thread. Every worker has ended and the library is released when a test
// ends.
class DeviceTest : public ::testing::Test {
 protected:
  struct Outcome {
    int result = 99;
    std::vector<std::string> texts;
    // Each text and the notification ran on the UI thread.
    bool on_ui_thread = true;
  };

  DeviceTest()
      : root_(dir_.File("device")),
        root_env_("QUILLO_DEVICE_ROOT", root_.c_str()),
        library_env_(std::in_place, "QUILLO_RAPI_LIBRARY", QUILLO_BIN_DIR "/libquillo-rapi.so") {}

  void SetUp() override { SetCurrentUiHost(&host_); }

  void TearDown() override {
    CloseDeviceLink();
    EXPECT_EQ(RunningWorkerCount(), 0);
    SetCurrentUiHost(nullptr);
  }

  // Connects the device: its folder with "My Documents" in it.
  void ConnectDevice() { std::filesystem::create_directories(root_ + "/My Documents"); }
  void DisconnectDevice() { std::filesystem::remove_all(root_); }
  std::string DeviceFile(const std::string& name) const { return root_ + "/My Documents/" + name; }

  void UseLibrary(const char* path) {
    library_env_.reset();
    library_env_.emplace("QUILLO_RAPI_LIBRARY", path);
  }

  // Processes UI messages until `done`; a generous bound keeps a broken
  // worker from hanging the test program.
  void PumpUntil(const std::function<bool()>& done) {
    for (int pass = 0; pass < 3000 && !done(); ++pass) host_.WaitForMessages(20);
    ASSERT_TRUE(done()) << "the worker did not end";
  }

  TransferWorker::StatusCallback Recorder(Outcome& outcome) {
    const auto ui = std::this_thread::get_id();
    return [&outcome, ui, this](const std::string& text) {
      if (std::this_thread::get_id() != ui) outcome.on_ui_thread = false;
      outcome.texts.push_back(text);
      if (on_text_) on_text_(text);
    };
  }

  TransferWorker::Notification Finisher(Outcome& outcome, bool& finished) {
    const auto ui = std::this_thread::get_id();
    return [&outcome, &finished, ui](TransferWorker&, int result) {
      if (std::this_thread::get_id() != ui) outcome.on_ui_thread = false;
      outcome.result = result;
      finished = true;
    };
  }

  Outcome Receive(const std::string& local, const std::string& remote = kDeviceLedger) {
    Outcome outcome;
    bool finished = false;
    StartReceive(local, remote, Recorder(outcome), Finisher(outcome, finished));
    PumpUntil([&] { return finished; });
    return outcome;
  }

  Outcome Send(const std::string& local_data, const std::string& local_price = "",
               const std::string& remote_data = kDeviceLedger) {
    Outcome outcome;
    bool finished = false;
    StartSend(local_data, remote_data, local_price, kDevicePrice, Recorder(outcome),
              Finisher(outcome, finished));
    PumpUntil([&] { return finished; });
    return outcome;
  }

  TempDir dir_;
  std::string root_;
  ScopedEnv root_env_;
  std::optional<ScopedEnv> library_env_;
  ScriptedUiHost host_;
  // Runs on the UI thread after each status text is recorded: lets a test
  // act at a given point of a copy (pull the device, plug it back).
  std::function<void(const std::string&)> on_text_;
};

}  // namespace quillo::test
