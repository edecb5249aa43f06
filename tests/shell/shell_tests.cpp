/*
 * Keeps the one list each RegisterShellTest appends its factory to.
 */
#include "shell_tests.h"

namespace quillo::test {

std::vector<TestClassFactory>& ShellTestClasses() {
  static std::vector<TestClassFactory> classes;
  return classes;
}

}  // namespace quillo::test
