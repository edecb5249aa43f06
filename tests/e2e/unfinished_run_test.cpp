// Runs through quillo-sync-cli that end between the send and the commit: the
// device holds the new handheld file, the book does not hold the run. The
// next run finds the marker the broken run left in the working folder and
// puts the old handheld file back before it syncs, so that no row comes back
// twice; where it cannot, it drops the marker and syncs as usual.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/sync_world.h"
#include "platform/file_io.h"
#include "platform/sha256.h"
#include "support/handheld_fixture.h"
#include "support/temp_dir.h"
#include "sync/sent_marker.h"
#include "sync/synchronize.h"

namespace quillo {
namespace {

using test::Json;
using test::kAll;
using test::SyncWorld;
using Lines = std::vector<std::string>;

// A handheld that had breakfast in cash, a desktop that had lunch on its bank
// card: a first run sends the lunch to the handheld and takes the breakfast
// into the book.
constexpr const char* kHandheldStart = R"({
  "version": 305419897, "syncStamp": "2026-11-30T21:00:00.000",
  "lastIds": {"categories": 1, "accounts": 1, "transactions": 1},
  "categories": [{"id": 65536, "name": "餐饮", "type": 0}],
  "accounts": [{"id": 1, "name": "现金", "type": 1}],
  "transactions": [{"id": 1, "tDate": "2026-11-01", "updateTime": "2026-11-01T08:00:00",
                    "acct1": 1, "cate": 1, "sum1": -5, "tType": 0, "pType": 1,
                    "description": "早饭"}]
})";
constexpr const char* kDesktopStart =
    R"({"op":"add","kind":"category","name":"餐饮","type":2}
       {"op":"add","kind":"account","name":"银行卡","type":2}
       {"op":"add","kind":"transaction","type":2,"date":"2026-11-01","account":"银行卡","category":"餐饮","amount":25,"description":"午饭","updateTime":"2026-11-01T12:00:00"})";

Lines OutputLines(const std::string& out) {
  Lines lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines up to the heading of the run's report, which its entries follow.
Lines UpToReport(const Lines& lines) {
  const auto heading = std::find(lines.begin(), lines.end(), "详细信息：");
  return Lines(lines.begin(), heading == lines.end() ? heading : heading + 1);
}

// Everything a run with nothing to resolve prints up to the heading of its
// report, with `resolving` (what it says about an earlier run) right after
// the receive.
Lines RunOutput(const std::string& book, const Lines& resolving) {
  Lines lines = {"打开家庭理财账簿: " + book, "开始接收PDA数据", "已连接，正在接收数据..."};
  lines.insert(lines.end(), resolving.begin(), resolving.end());
  for (const char* line : {"开始同步PDA和账簿中的数据", "开始同步账户", "开始同步收支分类",
                           "开始同步交易记录", "开始发送数据到PDA", "已连接，正在发送数据...",
                           "数据同步完成", "数据同步完成！", "详细信息："}) {
    lines.push_back(line);
  }
  return lines;
}

struct Ledgers {
  Lines handheld, desktop;
  bool operator==(const Ledgers&) const = default;
};

void PrintTo(const Ledgers& ledgers, std::ostream* out) {
  for (const auto& line : ledgers.handheld) *out << "\n  handheld " << line;
  for (const auto& line : ledgers.desktop) *out << "\n  desktop  " << line;
}

Ledgers Summaries(SyncWorld& world) {
  return {test::HandheldSummary(world.Handheld()), test::DesktopSummary(world.Desktop())};
}

// After a first run that paired the accounts, the desktop opens an account.
void Start(SyncWorld& world) {
  world.PutHandheld(kHandheldStart);
  world.ApplyDesktop(kDesktopStart);
  const test::ProgramRun first = world.Sync(kAll);
  EXPECT_EQ(first.status, 0) << first.out << first.err;
  // What the next run has to carry over: a new desktop account.
  world.ApplyDesktop(R"({"op":"add","kind":"account","name":"储蓄卡","type":2})");
}

// Both ledgers after one run that was never broken.
Ledgers Unbroken() {
  SyncWorld reference;
  Start(reference);
  const test::ProgramRun run = reference.Sync(kAll);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  return Summaries(reference);
}

// What happens between the broken run and the next one, what the next run
// says about the broken one, and what the desktop holds after it besides.
// Only an untouched handheld gets its old file back, and both ledgers then
// end as if the run had never been broken. Otherwise the rows the broken run
// sent are on the handheld without their pairs in the book, and come back as
// new ones: the cost of not throwing away what was done on the handheld.
struct BetweenCase {
  const char* name;
  std::function<void(SyncWorld&)> between;
  Lines said;
  Lines desktop_holds;
};

const BetweenCase kBetween[] = {
    {"NothingHappens",
     nullptr,
     {"上次同步未完成，开始恢复PDA中原来的数据", "已连接，正在发送数据...",
      "已恢复PDA中原来的数据"},
     {}},
    {"TheHandheldIsUsed",
     [](SyncWorld& world) {
       world.EditHandheld([](Json& handheld) {
         handheld["lastIds"]["accounts"] = 4;
         handheld["accounts"].push_back(
             Json::parse(R"({"id": 4, "name": "零钱包", "type": 1, "balance": 20})"));
       });
     },
     {"上次同步未完成，PDA中的数据已经更改，不再恢复原来的数据"},
     {"账户 零钱包 1 1 0"}},
    {"TheKeptCopyIsLost",
     [](SyncWorld& world) { std::filesystem::remove(world.WorkingFile(kKeptFileName)); },
     {"上次同步未完成，找不到PDA原来的数据，无法恢复"},
     {}},
};

// The program is killed the moment the device library has replaced the
// handheld file: the book never committed.
TEST(UnfinishedRun, AKillAfterTheSendIsMendedByTheNextRun) {
  const Ledgers unbroken = Unbroken();
  for (const BetweenCase& c : kBetween) {
    SCOPED_TRACE(c.name);
    SyncWorld world;
    Start(world);
    const Ledgers start = Summaries(world);
    const Json pairs = world.BookRows("select * from SynAcct order by PDAID");
    const std::string received = ReadWholeFile(world.DeviceFile()).value_or("");
    const test::ProgramRun killed =
        world.SyncWithLibrary(QUILLO_RAPI_KILL_AFTER_REPLACE_LIBRARY, kAll);
    ASSERT_EQ(killed.status, -1) << killed.out << killed.err;
    // The device holds the new file, the book nothing of the run; the kept
    // copy is the file received, the marker names the file sent.
    const Ledgers broken = Summaries(world);
    EXPECT_EQ(broken.desktop, start.desktop);
    EXPECT_EQ(world.BookRows("select * from SynAcct order by PDAID"), pairs);
    EXPECT_EQ(broken.handheld, unbroken.handheld);
    EXPECT_EQ(ReadWholeFile(world.WorkingFile(kKeptFileName)), received);
    const std::optional<SentMarker> marker = ReadSentMarker(world.WorkingFile(kSentMarkerName));
    ASSERT_TRUE(marker.has_value());
    EXPECT_EQ(marker->file_hash, Sha256Hex(ReadWholeFile(world.DeviceFile()).value_or("")));

    if (c.between) c.between(world);
    const test::ProgramRun next = world.Sync(kAll);
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(UpToReport(OutputLines(next.out)), RunOutput(world.Book(), c.said));
    EXPECT_FALSE(std::filesystem::exists(world.WorkingFile(kKeptFileName)));
    EXPECT_FALSE(std::filesystem::exists(world.WorkingFile(kSentMarkerName)));
    const Ledgers after = Summaries(world);
    if (!c.between) {
      EXPECT_EQ(after, unbroken);
    }
    for (const std::string& line : c.desktop_holds) {
      EXPECT_NE(std::find(after.desktop.begin(), after.desktop.end(), line), after.desktop.end())
          << line;
    }

    // Once in step, a further run changes nothing.
    const Ledgers settled = Summaries(world);
    EXPECT_EQ(world.Sync(kAll).status, 0);
    EXPECT_EQ(Summaries(world), settled);
  }
}

// A marker that asks for no restore: the next run drops it with the kept
// copy, says nothing of it, and leaves the device's file as the book expects.
struct DroppedCase {
  const char* name;
  // The marker's text, given the device's file; it may change the book.
  std::function<std::string(const std::string& device, SyncWorld& world)> marker;
  // Whether the kept copy is the device's file (else an older file, which a
  // wrong restore would bring back).
  bool kept_is_device;
};

const DroppedCase kDropped[] = {
    // The commit went through, and the kill came before the marker was
    // removed: the book holds the run's token.
    {"TheBookKeptTheRun",
     [](const std::string& device, SyncWorld& world) {
       const std::string token = "00c0ffee12345678";
       const test::ProgramRun insert =
           test::RunProgram({std::string(QUILLO_BIN_DIR) + "/quillo-book", "sql", world.Book(),
                             "insert into SynSettings(ID,Content) values(2,'" + token + "')"});
       EXPECT_EQ(insert.status, 0) << insert.err;
       return SentMarkerText({Sha256Hex(device), token});
     },
     false},
    // The send never replaced the device's file, which is still the kept
    // copy.
    {"TheSendNeverArrived",
     [](const std::string&, SyncWorld&) {
       return SentMarkerText({Sha256Hex("a file that never arrived"), "0123456789abcdef"});
     },
     true},
    {"TheMarkerIsNoMarker", [](const std::string&, SyncWorld&) { return std::string("garbage"); },
     false},
};

TEST(UnfinishedRun, AMarkerThatAsksForNoRestoreIsDropped) {
  for (const DroppedCase& c : kDropped) {
    SCOPED_TRACE(c.name);
    SyncWorld world;
    Start(world);
    ASSERT_EQ(world.Sync(kAll).status, 0);
    const Ledgers settled = Summaries(world);
    const std::string device = ReadWholeFile(world.DeviceFile()).value_or("");
    test::WriteFile(world.WorkingFile(kSentMarkerName), c.marker(device, world));
    test::WriteFile(world.WorkingFile(kKeptFileName),
                    c.kept_is_device ? device : test::HandheldFileFromJson(kHandheldStart));

    const test::ProgramRun next = world.Sync(kAll);
    EXPECT_EQ(next.status, 0) << next.err;
    // Both ledgers were in step: the report says nothing changed.
    Lines expected = RunOutput(world.Book(), {});
    expected.push_back("  没有需要同步的修改");
    EXPECT_EQ(OutputLines(next.out), expected);
    EXPECT_EQ(Summaries(world), settled);
    EXPECT_FALSE(std::filesystem::exists(world.WorkingFile(kKeptFileName)));
    EXPECT_FALSE(std::filesystem::exists(world.WorkingFile(kSentMarkerName)));
    // The run's own token went after its commit: the stamp's row and the
    // run's time are left.
    EXPECT_EQ(world.BookRows("select ID from SynSettings order by ID"),
              Json::parse(R"([{"ID": 1}, {"ID": 3}])"));
  }
}

// A dry run after a run that was killed after its send sends nothing: it
// works on the kept copy locally, leaves the marker and the kept copy to the
// next real run, and reports what that run, which puts the old file back,
// then does.
TEST(UnfinishedRun, ADryRunLeavesTheRestoreToTheNextRun) {
  SyncWorld world;
  Start(world);
  const test::ProgramRun killed =
      world.SyncWithLibrary(QUILLO_RAPI_KILL_AFTER_REPLACE_LIBRARY, kAll);
  ASSERT_EQ(killed.status, -1) << killed.out << killed.err;
  const Ledgers broken = Summaries(world);
  const std::optional<std::string> device = ReadWholeFile(world.DeviceFile());
  const std::optional<std::string> marker = ReadWholeFile(world.WorkingFile(kSentMarkerName));
  const std::optional<std::string> kept = ReadWholeFile(world.WorkingFile(kKeptFileName));
  ASSERT_TRUE(marker.has_value());
  ASSERT_TRUE(kept.has_value());

  std::vector<std::string> args = kAll;
  args.push_back("--dry-run");
  Json dry;
  const test::ProgramRun dry_run = world.SyncReporting(args, dry);
  EXPECT_EQ(dry_run.status, 0) << dry_run.out << dry_run.err;
  const Lines said = OutputLines(dry_run.out);
  EXPECT_NE(std::find(said.begin(), said.end(), "上次同步未完成，试运行使用PDA原来的数据"),
            said.end())
      << dry_run.out;
  EXPECT_EQ(std::find(said.begin(), said.end(), "开始发送数据到PDA"), said.end()) << dry_run.out;
  EXPECT_EQ(ReadWholeFile(world.DeviceFile()), device);
  EXPECT_EQ(ReadWholeFile(world.WorkingFile(kSentMarkerName)), marker);
  EXPECT_EQ(ReadWholeFile(world.WorkingFile(kKeptFileName)), kept);
  EXPECT_EQ(Summaries(world), broken);

  Json real;
  const test::ProgramRun real_run = world.SyncReporting(kAll, real);
  EXPECT_EQ(real_run.status, 0) << real_run.out << real_run.err;
  const Lines real_said = OutputLines(real_run.out);
  EXPECT_NE(std::find(real_said.begin(), real_said.end(), "已恢复PDA中原来的数据"), real_said.end())
      << real_run.out;
  EXPECT_EQ(real, dry);
  EXPECT_EQ(Summaries(world), Unbroken());
}

}  // namespace
}  // namespace quillo
