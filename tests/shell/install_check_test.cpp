// The installation check at program start: the desktop program counts as
// installed when "InstallDir" exists in the machine hive and
// "LFProjectVersion" of the user hive lies in 5.0 <= v < 6.0.
#include <QTest>
#include <optional>

#include "platform/install_check.h"
#include "platform/lf_registry.h"
#include "platform/registry_store.h"
#include "shell_test_support.h"
#include "shell_tests.h"

namespace quillo::test {
namespace {

// The key is created before the value is written; a failed write fails the calling test.
void SetValue(RegistryRoot root, const char* name, const std::string& value) {
  RegistryStore::CreateKey(root, kLarkfieldKey);
  QVERIFY(RegistryStore::WriteValue(root, kLarkfieldKey, name, value));
}

}  // namespace

class InstallCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { sandbox_ = std::make_unique<ShellSandbox>(); }
  void cleanup() { sandbox_.reset(); }

  void VersionTable_data() {
    QTest::addColumn<bool>("install_dir");
    QTest::addColumn<bool>("has_version");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("installed");
    // Within range: 5, 5.0 and 5.99, since the lower bound is inclusive.
    QTest::newRow("5") << true << true << "5" << true;
    QTest::newRow("5.0") << true << true << "5.0" << true;
    QTest::newRow("5.99") << true << true << "5.99" << true;
    QTest::newRow("4.9") << true << true << "4.9" << false;
    // 6 and 6.0 fail because the upper bound is strict, and 4.9 lies below the range.
    QTest::newRow("6") << true << true << "6" << false;
    QTest::newRow("6.0") << true << true << "6.0" << false;
    // An empty or non-numeric version becomes 0 (see VersionNumbers), which is below 5.
    QTest::newRow("empty") << true << true << "" << false;
    QTest::newRow("non-numeric") << true << true << "5.x" << false;
    QTest::newRow("missing") << true << false << "" << false;
    // A valid user version is not enough when the machine hive has no InstallDir.
    QTest::newRow("no InstallDir") << false << true << "5.0" << false;
  }
  void VersionTable() {
    QFETCH(bool, install_dir);
    QFETCH(bool, has_version);
    QFETCH(QString, version);
    QFETCH(bool, installed);
    // InstallDir holds the sandbox directory's path.
    if (install_dir) SetValue(RegistryRoot::kLocalMachine, "InstallDir", sandbox_->Dir().Path());
    if (has_version) {
      SetValue(RegistryRoot::kCurrentUser, "LFProjectVersion", version.toStdString());
    }
    QCOMPARE(DesktopProgramInstalled(), installed);
  }

  // The version in the machine hive does not count: only the user's.
  void VersionReadFromUserHiveOnly() {
    // InstallDir is present and the version has an in-range value, but both sit in the machine
    // hive, so the check answers false.
    SetValue(RegistryRoot::kLocalMachine, "InstallDir", sandbox_->Dir().Path());
    SetValue(RegistryRoot::kLocalMachine, "LFProjectVersion", "5.0");
    QVERIFY(!DesktopProgramInstalled());
  }

  void VersionNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::newRow("integer") << "5" << 5.0;
    QTest::newRow("decimal") << "5.25" << 5.25;
    // Surrounding spaces are ignored, but any other text, a comma or a blank string yields 0.0.
    QTest::newRow("spaces around") << " 5.5 " << 5.5;
    QTest::newRow("trailing text") << "5.0beta" << 0.0;
    QTest::newRow("comma") << "5,0" << 0.0;
    QTest::newRow("blank") << "  " << 0.0;
  }
  void VersionNumbers() {
    QFETCH(QString, text);
    QFETCH(double, number);
    QCOMPARE(VersionNumber(text.toStdString()), number);
  }

 private:
  std::unique_ptr<ShellSandbox> sandbox_;
};

static RegisterShellTest<InstallCheckTest> register_install_check;

}  // namespace quillo::test

#include "install_check_test.moc"
