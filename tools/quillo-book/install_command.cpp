// quillo-book install: lays out a desktop installation (workgroup file, ini
// file, public database, blank default book) and records it in the registry
// store ($QUILLO_REGISTRY chooses where).

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "book/desktop_install.h"
#include "command.h"
#include "platform/registry_store.h"

namespace quillo::book_tool {

int RunInstallCommand(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
    std::fprintf(stderr, "usage: quillo-book install DIR\n");
    return 2;
  }
  try {
    const DesktopInstallation paths = InstallDesktop(args[0]);
    std::printf("installed %s\n", paths.dir.c_str());
    std::printf("  workgroup    %s\n", paths.workgroup.c_str());
    std::printf("  ini          %s\n", paths.ini.c_str());
    std::printf("  public db    %s\n", paths.public_db.c_str());
    std::printf("  default book %s\n", paths.default_book.c_str());
    std::printf("  registry     %s, %s\n",
                RegistryStore::HivePath(RegistryRoot::kLocalMachine).c_str(),
                RegistryStore::HivePath(RegistryRoot::kCurrentUser).c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quillo-book install: %s\n", error.what());
    return 1;
  }
  return 0;
}

}  // namespace quillo::book_tool
