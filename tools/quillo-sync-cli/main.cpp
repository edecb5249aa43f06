// quillo-sync-cli: one sync run without windows. Configured as quillo-sync
// is (registry hives, working folder, device and device library through the
// same environment variables), behind the same single-instance claim and
// installation check; the dialogs are answered from the options.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "book/settings.h"
#include "cli_options.h"
#include "cli_ui_host.h"
#include "device/device_link.h"
#include "ledger/ledger_book_companions.h"
#include "platform/app_title.h"
#include "platform/file_io.h"
#include "platform/install_check.h"
#include "platform/instance_socket.h"
#include "platform/messages.h"
#include "platform/named_mutex.h"
#include "platform/paths.h"
#include "sync/synchronize.h"

namespace {

using namespace quillo;
using quillo::sync_cli::CliOptions;
using quillo::sync_cli::CliUiHost;

constexpr int kRunFailed = 1;
constexpr int kUsageError = 2;

void PrintError(const std::string& message) {
  std::fprintf(stderr, "quillo-sync-cli: %s\n", sync_cli::OneLine(message).c_str());
  std::fflush(stderr);
}

void Configure(CliUiHost& host, const CliOptions& options) {
  for (const std::string& password : options.passwords) host.QueuePassword(password);
  host.SetDefaultYesNo(options.answer_yes);
  host.SetPairingTicks(options.ticks);
  if (!options.accounts.empty()) host.SetPairingNames(options.accounts);
  host.SetPairingCancel(options.cancel);
  if (options.price_file) {
    std::error_code ignored;
    host.SetPairingPriceFile(std::filesystem::absolute(*options.price_file, ignored).string());
  }
}

// The book to sync: the one named on the command line (stored as the book
// dialog stores it) or the stored one. False when none exists.
bool ChooseBook(TSynchronize& sync, const CliOptions& options) {
  if (options.book) {
    if (!FileExists(*options.book)) return false;
    std::error_code ignored;
    sync.SetSyncBookName(std::filesystem::absolute(*options.book, ignored).string());
  }
  return FileExists(sync.FBookName);
}

// The report of a run that succeeded: its plain list on standard output
// after the last status line, and its JSON in the file asked for (replaced
// whole). False when that file could not be written.
bool ShowReport(const TSynchronize& sync, const CliOptions& options) {
  std::string text = "详细信息：\n";
  for (const std::string& line : sync.FReport.Lines())
    text += "  " + sync_cli::OneLine(line) + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  if (!options.report_file) return true;
  if (WriteFileAtomically(*options.report_file, sync.FReport.ToJson() + "\n")) return true;
  PrintError("cannot write the report to " + *options.report_file);
  return false;
}

// Restores the process-wide references the run set, whatever way it ends.
struct ProcessWideScope {
  ~ProcessWideScope() {
    SetCurrentSynchronize(nullptr);
    Settings() = nullptr;
    SetCurrentUiHost(nullptr);
  }
};

int RunOnce(const CliOptions& options) {
  InstanceSocket instance(kAppTitle);
  if (instance.AnotherIsRunning()) {
    PrintError("another copy of the program is running");
    return kRunFailed;
  }
  CliUiHost host;
  Configure(host, options);
  ProcessWideScope scope;
  SetCurrentUiHost(&host);
  if (!DesktopProgramInstalled()) {
    ShowMsg(kNotInstalledMessage);
    return kRunFailed;
  }
  InstallLedgerBookCompanions();
  // Destroyed in reverse: the engine ends the device link, then the settings
  // go, then the device library is released.
  DeviceLinkScope device_link;
  TSettings settings;
  Settings() = &settings;
  TSynchronize sync;
  SetCurrentSynchronize(&sync);
  sync.StatusCallback = [&host](const std::string& text) { host.SetStatusText(text); };
  sync.SetDryRun(options.dry_run);

  if (!ChooseBook(sync, options)) {
    ShowMsg("指定账簿不存在！");
    return kRunFailed;
  }
  try {
    if (sync.RunSync() != 0) return kRunFailed;
    return ShowReport(sync, options) ? 0 : kRunFailed;
  } catch (const std::exception& error) {
    PrintError(error.what());
  } catch (...) {
    PrintError("同步失败");
  }
  return kRunFailed;
}

}  // namespace

int main(int argc, char** argv) {
  CliOptions options;
  std::string error;
  if (!sync_cli::ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    PrintError(error);
    std::fprintf(stderr, "try 'quillo-sync-cli --help'\n");
    return kUsageError;
  }
  if (options.help) {
    std::fputs(sync_cli::HelpText(), stdout);
    return 0;
  }
  CreateAppMutex();
  const int code = RunOnce(options);
  CloseAppMutex();
  return code;
}
