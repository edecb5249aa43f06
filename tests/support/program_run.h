#pragma once

#include <string>
#include <vector>

namespace quillo::test {

// What a program run gave: its exit status (-1 when it did not exit
// normally) and everything it wrote.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program `argv[0]` (a path) with the process's environment,
// `input` as its standard input, and waits for it.
ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& input = "");

}  // namespace quillo::test
