/*
 * Tests SyncReport. It counts created, changed and deleted records for each side and kind, and
 * keeps at most kMaxNames names per count. It also records reset pairs, skipped handheld
 * transactions and conflicts. All of this is rendered both as ordered JSON and as status lines.
 * The report also decides whether a transaction changed on both sides since the last run's time,
 * and Clear empties everything, including that time, before a new run.
 */
#include "sync/sync_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quillo {
namespace {

using Json = nlohmann::ordered_json;
using Side = SyncReport::Side;
using Kind = SyncReport::Kind;

// At builds a TDateTime on a day of one fixed month, so the cases differ only in day and clock
// time.
TDateTime At(int day, int hour, int minute, int second = 0) {
  return *EncodeDateTime({2026, 11, day, hour, minute, second, 0});
}

TEST(SyncReport, EmptyReportInJson) {
  const SyncReport report;
  // Every kind on each side starts at zero counts with an empty names array.
  const Json counts = {{"created", 0}, {"changed", 0}, {"deleted", 0}, {"names", Json::array()}};
  const Json side = {{"accounts", counts}, {"categories", counts}, {"transactions", counts}};
  const Json expected = {{"desktop", side},
                         {"handheld", side},
                         {"pairsReset", 0},
                         {"skipped", Json::array()},
                         {"conflicts", Json::array()}};
  EXPECT_EQ(Json::parse(report.ToJson()), expected);
  EXPECT_TRUE(report.NothingToReport());
  // An empty report yields a single line saying there are no changes to sync.
  EXPECT_EQ(report.Lines(), std::vector<std::string>{"没有需要同步的修改"});
}

TEST(SyncReport, EverythingRecordedInJsonAndLines) {
  SyncReport report;
  report.Created(Side::kDesktop, Kind::kAccounts, "现金");
  report.Created(Side::kHandheld, Kind::kCategories, "餐饮");
  report.Created(Side::kHandheld, Kind::kTransactions, "午饭");
  report.Changed(Side::kHandheld, Kind::kTransactions, "晚饭");
  report.Deleted(Side::kDesktop, Kind::kTransactions, "夜宵");
  report.SetPairsReset(7);
  report.Skip(16, "没有对应的收支分类");
  // A conflict takes the desktop and handheld versions (time, amount, description) and the winning
  // side. In JSON the time shows as a date only and the winner as a lowercase side name.
  report.RecordConflict({At(1, 0, 0), 35, "晚饭"}, {At(2, 0, 0), -45, "晚饭"}, Side::kHandheld);

  const Json json = Json::parse(report.ToJson());
  EXPECT_EQ(json["desktop"]["accounts"],
            Json::parse(R"({"created":1,"changed":0,"deleted":0,"names":["现金"]})"));
  EXPECT_EQ(json["desktop"]["transactions"],
            Json::parse(R"({"created":0,"changed":0,"deleted":1,"names":["夜宵"]})"));
  EXPECT_EQ(json["handheld"]["categories"],
            Json::parse(R"({"created":1,"changed":0,"deleted":0,"names":["餐饮"]})"));
  EXPECT_EQ(json["handheld"]["transactions"],
            Json::parse(R"({"created":1,"changed":1,"deleted":0,"names":["午饭","晚饭"]})"));
  EXPECT_EQ(json["pairsReset"], 7);
  EXPECT_EQ(json["skipped"], Json::parse(R"([{"handheldId":16,"why":"没有对应的收支分类"}])"));
  EXPECT_EQ(json["conflicts"], Json::parse(R"([{
      "desktop": {"date":"2026-11-01","amount":35,"description":"晚饭"},
      "handheld": {"date":"2026-11-02","amount":-45,"description":"晚饭"},
      "winner": "handheld"}])"));
  // The keys come in the order of the documented shape.
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  // ordered_json keeps insertion order, so this comparison checks the order in which ToJson writes
  // its keys.
  EXPECT_EQ(keys, (std::vector<std::string>{"desktop", "handheld", "pairsReset", "skipped",
                                            "conflicts"}));

  EXPECT_FALSE(report.NothingToReport());
  // Lines run desktop kinds, then handheld kinds, then pairs reset, skipped rows and conflicts. A
  // kind with all-zero counts, such as desktop categories here, gets no line.
  EXPECT_EQ(report.Lines(),
            (std::vector<std::string>{
                "账簿中的账户：新增 1，修改 0，删除 0（现金）",
                "账簿中的交易记录：新增 0，修改 0，删除 1（夜宵）",
                "PDA中的收支分类：新增 1，修改 0，删除 0（餐饮）",
                "PDA中的交易记录：新增 1，修改 1，删除 0（午饭、晚饭）",
                "PDA数据已不是上次同步的数据，清除了 7 个配对",
                "PDA交易记录 16 未能同步到账簿：没有对应的收支分类",
                "两边都修改过的交易记录，以PDA为准：账簿 2026-11-01 35 '晚饭'，PDA 2026-11-02 -45 "
                "'晚饭'",
            }));
}

TEST(SyncReport, ATransactionWithoutDescriptionGoesUnderItsDate) {
  EXPECT_EQ(SyncReport::TransactionName("午饭", At(1, 12, 0)), "午饭");
  // An empty description falls back to the date in year-month-day form.
  EXPECT_EQ(SyncReport::TransactionName("", At(1, 12, 0)), "2026-11-01");
}

TEST(SyncReport, NamesStopAtFiftyCountsGoOn) {
  SyncReport report;
  for (int i = 1; i <= 60; ++i) {
    report.Created(Side::kDesktop, Kind::kTransactions, "第" + std::to_string(i) + "笔");
  }
  const SyncReport::Counts& counts = report.Of(Side::kDesktop, Kind::kTransactions);
  EXPECT_EQ(counts.created, 60);
  // After 60 creations the count reaches 60 but the list keeps only the first 50 names, so
  // kMaxNames is 50 and later names are dropped rather than older ones.
  ASSERT_EQ(counts.names.size(), SyncReport::kMaxNames);
  EXPECT_EQ(counts.names.front(), "第1笔");
  EXPECT_EQ(counts.names.back(), "第50笔");
  // The list says that more than its names changed.
  EXPECT_NE(report.Lines().front().find("第50笔 等）"), std::string::npos)
      << report.Lines().front();
}

TEST(SyncReport, ChangedOnBothSidesSinceTheLastRun) {
  SyncReport report;
  // Without a last run nothing is a conflict.
  EXPECT_FALSE(report.ChangedOnBothSides(At(5, 10, 0), At(5, 11, 0)));
  // A TDateTime day is 1.0, so 0.4/86400 adds 0.4 seconds. That puts the run strictly between
  // 12:00:00 and 12:00:01, and only times on both sides after it count as a conflict.
  report.SetLastRunTime(At(3, 12, 0, 0) + 0.4 / 86400.0);  // 12:00:00.4
  const struct {
    const char* what;
    TDateTime desktop, handheld;
    bool conflict;
  } cases[] = {
      {"both later", At(4, 9, 0), At(4, 8, 0), true},
      {"desktop only", At(4, 9, 0), At(2, 8, 0), false},
      {"handheld only", At(1, 9, 0), At(4, 8, 0), false},
      {"neither", At(1, 9, 0), At(2, 8, 0), false},
      {"one in the run's own second", At(3, 12, 0, 0), At(4, 8, 0), false},
      {"both a second after the run", At(3, 12, 0, 1), At(3, 12, 0, 1), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(report.ChangedOnBothSides(c.desktop, c.handheld), c.conflict) << c.what;
  }
  // A new run starts from nothing.
  report.Created(Side::kDesktop, Kind::kAccounts, "现金");
  // Clear resets the counts and also drops the last run time.
  report.Clear();
  EXPECT_TRUE(report.NothingToReport());
  EXPECT_EQ(report.LastRunTime(), std::nullopt);
}

}  // namespace
}  // namespace quillo
