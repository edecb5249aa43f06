// The single-instance hand-off: a later start finds the first copy by its
// local socket, asks it to come to the front and is told to end.
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "shell/single_instance.h"
#include "shell_test_support.h"
#include "shell_tests.h"

namespace quillo::test {

class SingleInstanceTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { sandbox_ = std::make_unique<ShellSandbox>(); }
  void cleanup() { sandbox_.reset(); }

  void SecondStartAsksFirstToShow() {
    const QString title = QString::fromUtf8("Quillo数据双向同步工具");
    SingleInstance first(title);
    QVERIFY(!first.AnotherIsRunning());
    QVERIFY(first.Listening());
    QSignalSpy shown(&first, &SingleInstance::activationRequested);

    SingleInstance second(title);
    QVERIFY(second.AnotherIsRunning());
    QVERIFY(!second.Listening());
    QVERIFY(shown.wait());
    QCOMPARE(shown.count(), 1);
  }

  // The socket is named after the exact title: another title is another
  // program.
  void OtherTitleIsNotAnInstance() {
    SingleInstance first(QString::fromUtf8("Quillo数据双向同步工具"));
    QVERIFY(!first.AnotherIsRunning());
    SingleInstance other(QString::fromUtf8("Quillo数据双向同步工具 2"));
    QVERIFY(!other.AnotherIsRunning());
  }

  // A socket file left by a copy that ended abruptly does not keep the next
  // start from running.
  void LeftoverSocketFileIsReplaced() {
    const QString title = QString::fromUtf8("Quillo数据双向同步工具");
    QFile leftover(SingleInstance::ServerPath(title));
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    SingleInstance first(title);
    QVERIFY(!first.AnotherIsRunning());
    QVERIFY(first.Listening());
  }

 private:
  std::unique_ptr<ShellSandbox> sandbox_;
};

static RegisterShellTest<SingleInstanceTest> register_single_instance;

}  // namespace quillo::test

#include "single_instance_test.moc"
