// How fast a handheld file goes from the device to the desktop and back
// through the transfer workers, in blocks of 4096 bytes, with the
// folder-backed device library and the status texts handed to a UI thread.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "device/device_link.h"
#include "device/t_receive.h"
#include "device/t_send.h"
#include "platform/scripted_ui_host.h"

namespace {

// Truncates `path` and fills it with `size` bytes of 'x' in 4096-byte blocks, the last one short.
// For example, 100000 gives 24 full blocks (98304 bytes) and one of 1696.
void WriteBytes(const std::string& path, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string block(4096, 'x');
  for (std::size_t done = 0; done < size; done += block.size()) {
    out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - done)));
  }
}

// Starts a worker with a completion callback that records its result and marks it finished. It
// then keeps pumping the UI host's messages until that callback has run, and returns the result.
template <typename StartWorker>
int RunWorker(quillo::ScriptedUiHost& host, StartWorker start) {
  bool finished = false;
  int result = 0;
  start([&](quillo::TransferWorker&, int value) {
    result = value;
    finished = true;
  });
  while (!finished) host.WaitForMessages(50);
  return result;
}

void BM_ReceiveAndSend(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  std::string folder = (std::filesystem::temp_directory_path() / "quillo-bench-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in the string's own buffer, so `folder` names the created folder
  // afterwards.
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string root = folder + "/device";
  std::filesystem::create_directories(root + "/My Documents");
  // Points the device library at the folder under `root`. The device path "\My
  // Documents\LARKF.DAT" then maps to the file written below.
  setenv("QUILLO_DEVICE_ROOT", root.c_str(), 1);
  WriteBytes(root + "/My Documents/LARKF.DAT", size);
  const std::string local = folder + "/SyncData.tmp";

  quillo::ScriptedUiHost host;
  quillo::SetCurrentUiHost(&host);
  for (auto _ : state) {
    // Each iteration receives the device file to `local` and sends it back. A result of 1 from
    // both workers counts as a good copy.
    const int received = RunWorker(host, [&](auto done) {
      quillo::StartReceive(local, "\\My Documents\\LARKF.DAT", nullptr, done);
    });
    const int sent = RunWorker(host, [&](auto done) {
      quillo::StartSend(local, "\\My Documents\\LARKF.DAT", "", "\\My Documents\\Price.txt",
                        nullptr, done);
    });
    if (received != 1 || sent != 1) state.SkipWithError("a copy failed");
  }
  // Two copies of `size` bytes per iteration, one each way.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 *
                          static_cast<int64_t>(size));
  // The device link is closed and the UI host unset before the folder is removed.
  quillo::CloseDeviceLink();
  quillo::SetCurrentUiHost(nullptr);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReceiveAndSend)
    ->Arg(4096)
    ->Arg(100000)
    ->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
