/*
 * Hands the command line to RunProgram and returns its exit code.
 */
#include "shell/program_entry.h"

int main(int argc, char** argv) {
  return quillo::RunProgram(argc, argv);
}
