#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/scripted_ui_host.h"

namespace quillo::sync_cli {

// What the command line asks of one run.
struct CliOptions {
  bool help = false;
  std::optional<std::string> book;
  std::vector<std::string> passwords;
  ScriptedUiHost::PairingTicks ticks = ScriptedUiHost::PairingTicks::kAsListed;
  std::vector<std::string> accounts;
  std::optional<std::string> price_file;
  bool answer_yes = false;
  bool cancel = false;
  bool dry_run = false;
  std::optional<std::string> report_file;  // where the JSON report goes
};

// Reads the arguments after the program name; false with `error` set for a
// usage error.
bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options, std::string& error);

// The text --help prints (help.txt of this folder, which the man page is
// made from too).
const char* HelpText();

}  // namespace quillo::sync_cli
