// quillo-book: work with desktop books from the command line. Each command
// lives in a file of its own; this table lists them.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"

namespace {

using quillo::book_tool::Command;

const Command kCommands[] = {
    {"sql", "sql [--json] [--workgroup FILE] BOOK STATEMENT...", quillo::book_tool::RunSqlCommand},
};

int Usage() {
  std::fprintf(stderr, "usage: quillo-book COMMAND [ARGS]\ncommands:\n");
  for (const Command& c : kCommands) std::fprintf(stderr, "  quillo-book %s\n", c.usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  for (const Command& c : kCommands) {
    if (std::strcmp(argv[1], c.name) == 0) {
      return c.run(std::vector<std::string>(argv + 2, argv + argc));
    }
  }
  std::fprintf(stderr, "quillo-book: unknown command '%s'\n", argv[1]);
  return Usage();
}
