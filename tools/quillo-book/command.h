#pragma once

#include <string>
#include <vector>

namespace quillo::book_tool {

// One command of the quillo-book tool: its name, a one-line usage, and the
// function that runs it with the arguments after the name. It returns the
// process exit status.
struct Command {
  const char* name;
  const char* usage;
  int (*run)(const std::vector<std::string>& args);
};

int RunSqlCommand(const std::vector<std::string>& args);
int RunCreateCommand(const std::vector<std::string>& args);
int RunInstallCommand(const std::vector<std::string>& args);
int RunOpenCommand(const std::vector<std::string>& args);
int RunLedgerCommand(const std::vector<std::string>& args);
int RunLedgerApplyCommand(const std::vector<std::string>& args);

}  // namespace quillo::book_tool
