// quillo-book open: opens a book the way the sync opens it (links the public
// tables, compacts and upgrades older books, refreshes prices, keeps the
// temporary copy) with the installation the registry store records, then
// closes it. Message boxes go to stderr, each with its detail (the cause of a
// failure) on a line of its own; the restore question is answered with
// --restore (yes) or left at no.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/settings.h"
#include "command.h"
#include "platform/scripted_ui_host.h"

namespace quillo::book_tool {

int RunOpenCommand(const std::vector<std::string>& args) {
  bool restore = false;
  std::string book;
  for (const std::string& arg : args) {
    if (arg == "--restore") {
      restore = true;
    } else if (book.empty() && !arg.empty() && arg[0] != '-') {
      book = arg;
    } else {
      book.clear();
      break;
    }
  }
  if (book.empty()) {
    std::fprintf(stderr, "usage: quillo-book open [--restore] BOOK\n");
    return 2;
  }
  ScriptedUiHost ui;
  ui.QueueYesNo(restore);
  SetCurrentUiHost(&ui);
  int result = -1;
  std::string version;
  try {
    auto settings = std::make_unique<TSettings>();
    Settings() = settings.get();
    {
      TDBConnect connect;
      TBook opened(&connect);
      result = opened.OpenBook(book);
      version = opened.Version();
      opened.CloseBook();
    }
    Settings() = nullptr;
  } catch (const std::exception& error) {
    Settings() = nullptr;
    std::fprintf(stderr, "quillo-book open: %s\n", error.what());
  }
  SetCurrentUiHost(nullptr);
  for (const ScriptedUiHost::Box& box : ui.Boxes()) {
    std::fprintf(stderr, "[box %d] %s\n", box.flags, box.text.c_str());
    if (!box.detail.empty()) std::fprintf(stderr, "[detail] %s\n", box.detail.c_str());
  }
  if (result != 0) return 1;
  std::printf("%s\n", version.c_str());
  return 0;
}

}  // namespace quillo::book_tool
