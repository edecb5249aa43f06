#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace quillo::test {

using TestClassFactory = std::function<std::unique_ptr<QObject>()>;

// Every test class of this program, in the order they run.
std::vector<TestClassFactory>& ShellTestClasses();

// Registers test class T at static initialisation.
template <class T>
struct RegisterShellTest {
  RegisterShellTest() {
    ShellTestClasses().push_back([] { return std::unique_ptr<QObject>(new T); });
  }
};

}  // namespace quillo::test
