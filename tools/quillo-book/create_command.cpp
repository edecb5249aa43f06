// quillo-book create: makes a blank book, of the current structure or of an
// older one (with the rows such books carry for the upgrade steps).

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "book/book_files.h"
#include "book/book_version.h"
#include "command.h"

namespace quillo::book_tool {

int RunCreateCommand(const std::vector<std::string>& args) {
  std::string version = kCurrentBookVersion;
  std::string book;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--version" && i + 1 < args.size()) {
      version = args[++i];
    } else if (book.empty() && !args[i].empty() && args[i][0] != '-') {
      book = args[i];
    } else {
      book.clear();
      break;
    }
  }
  if (book.empty()) {
    std::fprintf(stderr, "usage: quillo-book create [--version V] BOOK\n");
    return 2;
  }
  if (!IsKnownBookVersion(version)) {
    std::string known;
    for (const std::string& v : KnownBookVersions()) known += " " + v;
    std::fprintf(stderr, "quillo-book create: unknown version '%s' (known:%s)\n", version.c_str(),
                 known.c_str());
    return 2;
  }
  try {
    CreateBookFile(book, version);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quillo-book create: %s\n", error.what());
    return 1;
  }
  std::printf("%s\n", book.c_str());
  return 0;
}

}  // namespace quillo::book_tool
