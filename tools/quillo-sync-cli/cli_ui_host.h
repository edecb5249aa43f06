#pragma once

#include <string>

#include "platform/scripted_ui_host.h"

namespace quillo::sync_cli {

// The scripted host of the command line: answers as the options say and
// prints every status text and message box on standard output, one line each.
class CliUiHost : public ScriptedUiHost {
 public:
  int MessageBox(const std::string& text, const std::string& caption, int flags) override;
  void SetStatusText(const std::string& text) override;
};

// `text` on one line: every line break (carriage return, line feed or both)
// becomes a space.
std::string OneLine(const std::string& text);

}  // namespace quillo::sync_cli
