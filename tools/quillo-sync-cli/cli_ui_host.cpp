/*
 * Echoes each status text and message box text to standard output as a single line, then passes it
 * on to the scripted host, which still supplies the answer.
 */
#include "cli_ui_host.h"

#include <cstdio>

namespace quillo::sync_cli {
namespace {

void PrintLine(const std::string& text) {
  const std::string line = OneLine(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR LF pair becomes one space, so "a\r\nb" gives "a b", not two spaces.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    line += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
  }
  return line;
}

int CliUiHost::MessageBox(const std::string& text, const std::string& caption, int flags) {
  PrintLine(text);
  return ScriptedUiHost::MessageBox(text, caption, flags);
}

void CliUiHost::SetStatusText(const std::string& text) {
  PrintLine(text);
  ScriptedUiHost::SetStatusText(text);
}

}  // namespace quillo::sync_cli
