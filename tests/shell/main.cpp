// Runs every test class of the windows in one application object.
#include <QApplication>
#include <QTest>
#include <memory>
#include <vector>

#include "shell/shell_appearance.h"
#include "shell_tests.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  quillo::ApplyShellAppearance();
  int failures = 0;
  for (const auto& make : quillo::test::ShellTestClasses()) {
    std::unique_ptr<QObject> tests = make();
    failures += QTest::qExec(tests.get(), argc, argv);
  }
  return failures == 0 ? 0 : 1;
}
