// The report of a run as quillo-sync-cli gives it: a dry run that changes
// nothing and reports what the real run then does, and the pairs changed on
// both sides since the last successful run, listed with both versions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e/sync_world.h"
#include "platform/date_time.h"
#include "platform/file_io.h"
#include "platform/format.h"
#include "sync/synchronize.h"

namespace quillo {
namespace {

using test::HandheldTransaction;
using test::Json;
using test::kAll;
using test::SyncWorld;
using Lines = std::vector<std::string>;

// A handheld that had three meals in cash, and a desktop that had lunch on
// its bank card and keeps a category of its own.
constexpr const char* kHandheld = R"({
  "version": 305419897, "syncStamp": "2026-11-30T21:00:00.000",
  "lastIds": {"categories": 1, "accounts": 1, "transactions": 3},
  "categories": [{"id": 65536, "name": "餐饮"}],
  "accounts": [{"id": 1, "name": "现金", "type": 1}],
  "transactions": [
    {"id": 1, "tDate": "2026-11-01", "updateTime": "2026-11-01T08:00:00", "acct1": 1,
     "cate": 1, "sum1": -5, "pType": 1, "description": "早饭"},
    {"id": 2, "tDate": "2026-11-01", "updateTime": "2026-11-01T08:00:00", "acct1": 1,
     "cate": 1, "sum1": -20, "pType": 1, "description": "晚饭"},
    {"id": 3, "tDate": "2026-11-01", "updateTime": "2026-11-01T08:00:00", "acct1": 1,
     "cate": 1, "sum1": -10, "pType": 1, "description": "夜宵"}]})";
constexpr const char* kDesktop = R"(
  {"op":"add","kind":"category","name":"餐饮","type":2}
  {"op":"add","kind":"category","name":"交通","type":2}
  {"op":"add","kind":"account","name":"银行卡","type":2}
  {"op":"add","kind":"transaction","type":2,"date":"2026-11-01","account":"银行卡","category":"餐饮","amount":25,"description":"午饭","updateTime":"2026-11-01T12:00:00"})";

// Everything a run may change: both ledgers, the device file byte for byte,
// and the sync's tables in the book (null while the book has none).
struct State {
  Json handheld, desktop;
  std::string device;
  Json tables;
  bool operator==(const State&) const = default;
};

State Capture(SyncWorld& world) {
  Json tables = Json::array();
  for (const char* select :
       {"select * from SynAcct order by PDAID", "select * from SynCate order by PDAID",
        "select * from SynTrans order by PDAID", "select * from SynSettings order by ID",
        "select * from SynTransaction order by ID"}) {
    tables.push_back(world.BookRowsIfAny(select));
  }
  return {world.Handheld(), world.Desktop(), ReadWholeFile(world.DeviceFile()).value_or(""),
          tables};
}

bool Prints(const test::ProgramRun& run, const std::string& text) {
  return run.out.find(text) != std::string::npos;
}

// A dry run leaves the book and the device as they were, and reports what
// the real run that follows it does: on a first sync, and on a later one
// with changes and deletions on both sides.
TEST(SyncReportRun, DryRunChangesNothingAndReportsWhatTheRunDoes) {
  SyncWorld world;
  world.PutHandheld(kHandheld);
  world.ApplyDesktop(kDesktop);
  const struct {
    const char* what;
    std::string desktop;
    std::function<void(Json&)> handheld;
    Lines report;
  } cases[] = {
      {"first sync",
       "",
       nullptr,
       {"desktop accounts +1 ~0 -0", "desktop transactions +3 ~0 -0", "handheld accounts +1 ~0 -0",
        "handheld categories +1 ~0 -0", "handheld transactions +1 ~0 -0"}},
      {"changes on both sides",
       R"({"op":"change","kind":"transaction","id":"@午饭","amount":30,"updateTime":"2026-11-02T10:00:00"}
          {"op":"delete","kind":"transaction","id":"@早饭"})",
       [](Json& handheld) {
         HandheldTransaction(handheld, "晚饭")
             .update(Json::parse(R"({"sum1":-22,"updateTime":"2026-11-02T09:00:00"})"));
         auto& list = handheld["transactions"];
         for (auto it = list.begin(); it != list.end(); ++it) {
           if ((*it)["description"] == "夜宵") {
             list.erase(it);
             break;
           }
         }
       },
       {"desktop transactions +0 ~1 -1", "handheld transactions +0 ~1 -1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.desktop.empty()) world.ApplyDesktop(c.desktop);
    if (c.handheld) world.EditHandheld(c.handheld);
    const State before = Capture(world);

    std::vector<std::string> args = kAll;
    args.push_back("--dry-run");
    Json dry;
    const test::ProgramRun dry_run = world.SyncReporting(args, dry);
    EXPECT_EQ(dry_run.status, 0) << dry_run.out << dry_run.err;
    EXPECT_TRUE(Prints(dry_run, std::string(kDryRunDone) + "\n")) << dry_run.out;
    EXPECT_FALSE(Prints(dry_run, "数据同步完成")) << dry_run.out;
    EXPECT_FALSE(Prints(dry_run, "开始发送数据到PDA")) << dry_run.out;
    EXPECT_TRUE(Prints(dry_run, "详细信息：\n")) << dry_run.out;
    EXPECT_EQ(Capture(world), before);
    EXPECT_EQ(test::ReportSummary(dry), c.report);

    Json real;
    const test::ProgramRun real_run = world.SyncReporting(kAll, real);
    EXPECT_EQ(real_run.status, 0) << real_run.out << real_run.err;
    EXPECT_TRUE(Prints(real_run, "数据同步完成！")) << real_run.out;
    EXPECT_NE(Capture(world), before);
    // The same report, names and all.
    EXPECT_EQ(real, dry);
  }
}

// Pairs changed on both sides since the last successful run: the later
// change wins as always, and the report keeps both versions. A pair changed
// on one side only, or before that run, is no conflict.
TEST(SyncReportRun, ConflictListedWithBothVersions) {
  SyncWorld world;
  world.PutHandheld(kHandheld);
  world.ApplyDesktop(kDesktop);
  Json report;
  ASSERT_EQ(world.SyncReporting(kAll, report).status, 0);
  EXPECT_TRUE(report["conflicts"].empty());
  // The run stored its time; put it at a known point before the changes.
  const TDateTime last_run = *EncodeDateTime({2026, 11, 10, 0, 0, 0, 0});
  world.ExecBook(Format("update SynSettings set Content=%g where ID=3", {last_run}));

  world.ApplyDesktop(
      R"({"op":"change","kind":"transaction","id":"@午饭","amount":35,"updateTime":"2026-11-12T10:00:00"}
         {"op":"change","kind":"transaction","id":"@晚饭","amount":40,"updateTime":"2026-11-12T10:00:00"}
         {"op":"change","kind":"transaction","id":"@早饭","amount":6,"updateTime":"2026-11-05T10:00:00"})");
  world.EditHandheld([](Json& handheld) {
    const struct {
      const char* description;
      const char* fields;
    } edits[] = {
        {"午饭", R"({"sum1":-26,"updateTime":"2026-11-12T09:00:00"})"},
        {"晚饭", R"({"sum1":-45,"updateTime":"2026-11-12T11:00:00"})"},
        {"早饭", R"({"sum1":-7,"updateTime":"2026-11-12T09:00:00"})"},
        {"夜宵", R"({"sum1":-12,"updateTime":"2026-11-12T09:00:00"})"},
    };
    for (const auto& edit : edits) {
      HandheldTransaction(handheld, edit.description).update(Json::parse(edit.fields));
    }
  });
  ASSERT_EQ(world.SyncReporting({}, report).status, 0);
  EXPECT_EQ(test::ReportSummary(report),
            (Lines{"desktop transactions +0 ~3 -0", "handheld transactions +0 ~1 -0",
                   "conflict 2026-11-01 35 '午饭' | 2026-11-01 -26 '午饭' desktop",
                   "conflict 2026-11-01 40 '晚饭' | 2026-11-01 -45 '晚饭' handheld"}));
  // The winners' versions are what both sides now hold.
  Json handheld = world.Handheld();
  EXPECT_EQ(HandheldTransaction(handheld, "午饭")["sum1"], -35);
  EXPECT_EQ(HandheldTransaction(handheld, "晚饭")["sum1"], -45);
  EXPECT_EQ(HandheldTransaction(handheld, "早饭")["sum1"], -7);
}

}  // namespace
}  // namespace quillo
