// quillo-book: work with desktop books from the command line. Each command
// lives in a file of its own; this table lists them.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"
#include "tool_help_text.h"

namespace {

using quillo::book_tool::Command;

// Each entry gives the name main matches exactly against the first argument, the usage line Usage
// prints and the function that runs the command.
const Command kCommands[] = {
    {"sql", "sql [--json] [--workgroup FILE] BOOK STATEMENT...", quillo::book_tool::RunSqlCommand},
    {"create", "create [--version V] BOOK", quillo::book_tool::RunCreateCommand},
    {"install", "install DIR", quillo::book_tool::RunInstallCommand},
    {"open", "open [--restore] BOOK", quillo::book_tool::RunOpenCommand},
};

// Lists every command's usage on stderr and returns 2, the status a wrong invocation ends with.
int Usage() {
  std::fprintf(stderr, "usage: quillo-book COMMAND [ARGS]\ncommands:\n");
  for (const Command& c : kCommands) std::fprintf(stderr, "  quillo-book %s\n", c.usage);
  std::fprintf(stderr, "Try 'quillo-book --help' for more information.\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kToolHelpText, stdout);
    return 0;
  }
  for (const Command& c : kCommands) {
    if (std::strcmp(argv[1], c.name) == 0) {
      // Only the arguments after the command name are passed on, and the command's result is the
      // exit status.
      return c.run(std::vector<std::string>(argv + 2, argv + argc));
    }
  }
  std::fprintf(stderr, "quillo-book: unknown command '%s'\n", argv[1]);
  // An unknown command falls back to the usage text and its status 2.
  return Usage();
}
