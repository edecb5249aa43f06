// Whole sync runs through quillo-sync-cli, as a user makes them: each row is
// a household's two ledgers (the handheld file built with quillo-handheld,
// the desktop book changed with quillo-book ledger-apply), one or more runs
// with their answers and the changes made between them, and the state both
// ledgers end in. After every row one more run must change nothing at all,
// and say so in its report, and a run that fails must leave both ledgers and
// the sync's tables as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/sync_world.h"

namespace quillo {
namespace {

using test::HandheldTransaction;
using test::Json;
using test::kAll;
using test::SyncWorld;
using Lines = std::vector<std::string>;

// A handheld ledger file in JSON form from its category, account and
// transaction arrays; its last-ID counters are the highest IDs it holds, as
// the handheld program keeps them.
std::string Ledger(const std::string& categories, const std::string& accounts,
                   const std::string& transactions, const std::string& password = "") {
  Json ledger = {
      {"version", 305419897}, {"syncStamp", "2026-11-30T21:00:00.000"}, {"password", password}};
  ledger["categories"] = Json::parse("[" + categories + "]");
  ledger["accounts"] = Json::parse("[" + accounts + "]");
  ledger["transactions"] = Json::parse("[" + transactions + "]");
  auto highest = [](const Json& items, bool word) {
    long long top = 0;
    for (const Json& item : items) {
      const auto id = item["id"].get<long long>();
      top = std::max(top, word ? ((id & 0xFFFF) != 0 ? id & 0xFFFF : id >> 16) : id);
    }
    return top;
  };
  ledger["lastIds"] = {{"categories", highest(ledger["categories"], true)},
                       {"accounts", highest(ledger["accounts"], false)},
                       {"transactions", highest(ledger["transactions"], false)}};
  return ledger.dump();
}

// One handheld transaction: kind code tType × 100 + pType, updated at eight
// in the morning of its date unless `update_time` says otherwise.
std::string Tx(int id, const std::string& date, int code, int acct1, int acct2, int cate,
               double sum1, double sum2, const std::string& description,
               const std::string& security = "", const std::string& update_time = "") {
  Json t = {{"id", id},
            {"tDate", date},
            {"updateTime", update_time.empty() ? date + "T08:00:00" : update_time},
            {"acct1", acct1},
            {"acct2", acct2},
            {"cate", cate},
            {"sum1", sum1},
            {"sum2", sum2},
            {"tType", code / 100},
            {"pType", code % 100},
            {"description", description}};
  if (!security.empty()) t.update(Json::parse(security));
  return t.dump();
}

// Changes a handheld transaction's fields as the handheld program would.
std::function<void(Json&)> EditTx(const std::string& description, const std::string& fields) {
  return [description, fields](Json& handheld) {
    HandheldTransaction(handheld, description).update(Json::parse(fields));
  };
}

// Deletes handheld records as the handheld program would: the transactions
// with these descriptions, and an account with its transactions.
std::function<void(Json&)> DeleteTx(const std::string& description) {
  return [description](Json& handheld) {
    auto& list = handheld["transactions"];
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Json& t) { return t["description"] == description; }),
               list.end());
  };
}
std::function<void(Json&)> DeleteAccount(const std::string& name) {
  return [name](Json& handheld) {
    auto& accounts = handheld["accounts"];
    long long id = 0;
    for (const Json& a : accounts) {
      if (a["name"] == name) id = a["id"].get<long long>();
    }
    ASSERT_NE(id, 0) << "no handheld account " << name;
    accounts.erase(std::remove_if(accounts.begin(), accounts.end(),
                                  [&](const Json& a) { return a["name"] == name; }),
                   accounts.end());
    auto& list = handheld["transactions"];
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Json& t) { return t["acct1"] == id || t["acct2"] == id; }),
               list.end());
  };
}

// Adds a transaction as the handheld program would: the next ID of its
// counter. `tx` is Tx(...) with any ID.
std::function<void(Json&)> AddTx(const std::string& tx) {
  return [tx](Json& handheld) {
    Json t = Json::parse(tx);
    const long long id = handheld["lastIds"]["transactions"].get<long long>() + 1;
    t["id"] = id;
    handheld["lastIds"]["transactions"] = id;
    handheld["transactions"].push_back(t);
  };
}

std::function<void(Json&)> DeleteCategory(const std::string& name) {
  return [name](Json& handheld) {
    auto& list = handheld["categories"];
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Json& c) { return c["name"] == name; }),
        list.end());
  };
}

std::function<void(Json&)> Both(std::function<void(Json&)> a, std::function<void(Json&)> b) {
  return [a, b](Json& handheld) {
    a(handheld);
    b(handheld);
  };
}

struct Step {
  Step(std::string desktop_lines = "", std::function<void(Json&)> handheld_change = nullptr,
       std::vector<std::string> options = {}, int exit_status = 0, bool send_fails = false,
       Lines desktop_after_run = {}, Lines report_of_run = {})
      : desktop(std::move(desktop_lines)),
        handheld(std::move(handheld_change)),
        args(std::move(options)),
        exit(exit_status),
        failing_send(send_fails),
        desktop_after(std::move(desktop_after_run)),
        report(std::move(report_of_run)) {}

  std::string desktop;                  // ledger-apply lines before the run
  std::function<void(Json&)> handheld;  // the handheld's change before the run
  std::vector<std::string> args;        // quillo-sync-cli options
  int exit;
  bool failing_send;
  Lines desktop_after;  // when given, the desktop right after this run
  Lines report;         // when given, the run's report (ReportSummary)
};

struct Scenario {
  Scenario(std::string scenario_name, std::string handheld_start, std::string desktop_start,
           std::vector<Step> steps, Lines handheld_at_end, Lines desktop_at_end,
           std::vector<std::string> settling_options = {},
           std::function<void(SyncWorld&)> further_check = nullptr)
      : name(std::move(scenario_name)),
        handheld(std::move(handheld_start)),
        desktop(std::move(desktop_start)),
        runs(std::move(steps)),
        handheld_end(std::move(handheld_at_end)),
        desktop_end(std::move(desktop_at_end)),
        settle_args(std::move(settling_options)),
        check(std::move(further_check)) {}

  std::string name;
  std::string handheld;  // the handheld ledger at the start
  std::string desktop;   // ledger-apply lines building the desktop at the start
  std::vector<Step> runs;
  Lines handheld_end;
  Lines desktop_end;
  std::vector<std::string> settle_args;   // the options of a run that must change nothing
  std::function<void(SyncWorld&)> check;  // what the summaries do not show
};

// The desktop objects most scenarios share.
const std::string kFood = R"({"op":"add","kind":"category","name":"餐饮","type":2})";

std::vector<Scenario> Scenarios() {
  std::vector<Scenario> rows;
  // A handheld that had breakfast in cash, a desktop that had lunch on its
  // bank card: the start of several rows below.
  const std::string breakfast =
      Ledger(R"({"id":65536,"name":"餐饮"})", R"({"id":1,"name":"现金","type":1})",
             Tx(1, "2026-11-01", 1, 1, 0, 1, -5, 0, "早饭"));
  const std::string lunch = R"({"op":"add","kind":"category","name":"餐饮","type":2}
          {"op":"add","kind":"account","name":"银行卡","type":2}
          {"op":"add","kind":"transaction","type":2,"date":"2026-11-01","account":"银行卡","category":"餐饮","amount":25,"description":"午饭"})";

  // Accounts, two levels of categories and every reconciled kind, made on
  // both sides, meet in one run; the check that a further run changes
  // nothing follows every row.
  rows.push_back(
      {"FirstSyncBothWays",
       Ledger(
           R"({"id":65536,"name":"餐饮"},{"id":65538,"name":"早餐"},{"id":196608,"name":"工资"})",
           R"({"id":1,"name":"现金","type":1,"balance":100},
                 {"id":2,"name":"工资卡","type":2,"acctNo":"6222 01","institution":"工商银行"},
                 {"id":3,"name":"招商证券","type":4},{"id":4,"name":"中信证券","type":4})",
           Tx(1, "2026-11-01", 1, 1, 0, 2, -12.5, 0, "豆浆油条") + "," +
               Tx(2, "2026-11-01", 2, 2, 0, 3, 8800, 0, "十一月工资") + "," +
               Tx(3, "2026-11-02", 3, 1, 2, 0, 500, -500, "取现") + "," +
               Tx(4, "2026-11-02", 103, 3, 4, 0, -1000, 1000, "证券转账") + "," +
               Tx(5, "2026-11-03", 101, 3, 3, 0, 0, -1900, "买浦发",
                  R"({"secuCode":"600000","quantity":200,"price":9.5,"commission":5,"fee":1})") +
               "," +
               Tx(6, "2026-11-04", 102, 3, 3, 0, 0, 1000, "卖浦发",
                  R"({"secuCode":"600000","quantity":-100,"price":10,"commission":3,"fee":1})") +
               "," +
               Tx(7, "2026-11-05", 104, 3, 3, 0, 0, -240, "配股",
                  R"({"secuCode":"600000","quantity":30,"price":8})") +
               "," +
               Tx(8, "2026-11-06", 105, 3, 0, 0, 0, 0, "送股",
                  R"({"secuCode":"600000","quantity":20})") +
               "," + Tx(9, "2026-11-07", 106, 3, 3, 0, 0, 50, "分红", R"({"secuCode":"600000"})") +
               "," +
               Tx(10, "2026-11-08", 107, 4, 0, 0, 0, 3000, "转入平安",
                  R"({"secuCode":"000001","quantity":300})") +
               "," +
               Tx(11, "2026-11-09", 108, 4, 0, 0, 0, 0, "转出平安",
                  R"({"secuCode":"000001","quantity":-100})") +
               "," +
               Tx(12, "2026-11-10", 109, 3, 3, 0, 0, -2500, "新股",
                  R"({"secuCode":"1000002","quantity":500,"price":5})") +
               "," + Tx(13, "2026-11-11", 112, 1, 0, 1, -3.5, 0, "盘点") + "," +
               Tx(14, "2026-11-11", 111, 2, 0, 1, 10, 0, "利息调整") + "," +
               Tx(15, "2026-11-12", 5, 1, 0, 0, -1, 0, "别的记录") + "," +
               Tx(16, "2026-11-12", 1, 1, 0, 99, -2, 0, "没有分类")),
       R"({"op":"add","kind":"account","name":"钱包","type":1}
          {"op":"add","kind":"account","name":"银行卡","type":2}
          {"op":"add","kind":"account","name":"国泰证券","type":8}
          {"op":"add","kind":"account","name":"华泰证券","type":8}
          {"op":"add","kind":"category","name":"工资","type":1}
          {"op":"add","kind":"category","name":"餐饮","type":2}
          {"op":"add","kind":"category","name":"午餐","parent":"餐饮"}
          {"op":"add","kind":"category","name":"交通","type":2}
          {"op":"add","kind":"security","code":"600000","name":"浦发银行"}
          {"op":"add","kind":"security","code":"000001","name":"平安银行"}
          {"op":"add","kind":"security","code":"000002","name":"万科A"}
          {"op":"add","kind":"transaction","type":2,"date":"2026-11-05","account":"银行卡","category":"餐饮/午餐","amount":25,"description":"午饭","updateTime":"2026-11-05T12:00:00"}
          {"op":"add","kind":"transaction","type":1,"date":"2026-11-05","account":"银行卡","category":"工资","amount":1000,"description":"奖金","updateTime":"2026-11-05T12:01:00"}
          {"op":"add","kind":"transaction","type":4,"date":"2026-11-06","account":"银行卡","toAccount":"钱包","amount":200,"description":"取钱","updateTime":"2026-11-06T09:00:00"}
          {"op":"add","kind":"transaction","type":4,"date":"2026-11-06","account":"国泰证券","toAccount":"华泰证券","amount":500,"description":"转户","updateTime":"2026-11-06T09:01:00"}
          {"op":"add","kind":"transaction","type":4,"date":"2026-11-06","account":"银行卡","toAccount":"国泰证券","amount":3000,"description":"银证转账","updateTime":"2026-11-06T09:02:00"}
          {"op":"add","kind":"transaction","type":0,"date":"2026-11-07","account":"钱包","amount":15,"description":"现金盘盈","updateTime":"2026-11-07T09:00:00"}
          {"op":"add","kind":"transaction","type":7,"date":"2026-11-07","account":"银行卡","amount":-8,"description":"对账","updateTime":"2026-11-07T09:01:00"}
          {"op":"add","kind":"transaction","type":13,"date":"2026-11-08","account":"国泰证券","security":"600000","quantity":100,"price":9.87,"amount":987,"commission":3,"description":"买入浦发","updateTime":"2026-11-08T10:00:00"}
          {"op":"add","kind":"transaction","type":14,"date":"2026-11-09","account":"国泰证券","security":"600000","quantity":40,"price":11,"amount":440,"commission":2,"fee":0.5,"description":"卖出浦发","updateTime":"2026-11-09T10:00:00"}
          {"op":"add","kind":"transaction","type":11,"date":"2026-11-08","account":"华泰证券","security":"000001","quantity":100,"amount":1200,"description":"平安转入","updateTime":"2026-11-08T10:01:00"}
          {"op":"add","kind":"transaction","type":12,"date":"2026-11-09","account":"华泰证券","security":"000001","quantity":50,"description":"平安转出","updateTime":"2026-11-09T10:01:00"}
          {"op":"add","kind":"transaction","type":15,"date":"2026-11-10","account":"国泰证券","security":"600000","quantity":10,"description":"浦发送股","updateTime":"2026-11-10T10:00:00"}
          {"op":"add","kind":"transaction","type":16,"date":"2026-11-10","account":"国泰证券","security":"600000","quantity":20,"price":7,"amount":140,"description":"浦发配股","updateTime":"2026-11-10T10:01:00"}
          {"op":"add","kind":"transaction","type":17,"date":"2026-11-11","account":"国泰证券","security":"000002","quantity":100.5,"price":4,"amount":402,"description":"万科新股","updateTime":"2026-11-11T10:00:00"}
          {"op":"add","kind":"transaction","type":18,"date":"2026-11-12","account":"国泰证券","security":"600000","amount":30,"description":"浦发分红","updateTime":"2026-11-12T10:00:00"})",
       {{"",
         nullptr,
         kAll,
         0,
         false,
         {},
         {"desktop accounts +4 ~0 -0", "desktop categories +1 ~0 -0",
          "desktop transactions +14 ~0 -0", "handheld accounts +4 ~0 -0",
          "handheld categories +2 ~0 -0", "handheld transactions +14 ~0 -0",
          "skipped 16 没有对应的收支分类"}},
        {"", nullptr, {}, 0, false, {}, {"skipped 16 没有对应的收支分类"}}},
       {"分类 餐饮 0",
        "分类 餐饮/早餐 0",
        "分类 餐饮/午餐 0",
        "分类 工资 0",
        "分类 交通 0",
        "账户 现金 1 100",
        "账户 工资卡 2 0",
        "账户 招商证券 4 0",
        "账户 中信证券 4 0",
        "账户 钱包 1 0",
        "账户 银行卡 2 0",
        "账户 国泰证券 4 0",
        "账户 华泰证券 4 0",
        "2026-11-01 1 现金>- 餐饮/早餐 -12.5/0 '豆浆油条'",
        "2026-11-01 2 工资卡>- 工资 8800/0 '十一月工资'",
        "2026-11-02 3 现金>工资卡 0 500/-500 '取现'",
        "2026-11-02 103 招商证券>中信证券 0 -1000/1000 '证券转账'",
        "2026-11-03 101 招商证券>招商证券 0 0/-1900 600000 200@9.5 c5 f1 '买浦发'",
        "2026-11-04 102 招商证券>招商证券 0 0/1000 600000 -100@10 c3 f1 '卖浦发'",
        "2026-11-05 104 招商证券>招商证券 0 0/-240 600000 30@8 c0 f0 '配股'",
        "2026-11-06 105 招商证券>- 0 0/0 600000 20@0 c0 f0 '送股'",
        "2026-11-07 106 招商证券>招商证券 0 0/50 600000 0@0 c0 f0 '分红'",
        "2026-11-08 107 中信证券>- 0 0/3000 000001 300@0 c0 f0 '转入平安'",
        "2026-11-09 108 中信证券>- 0 0/0 000001 -100@0 c0 f0 '转出平安'",
        "2026-11-10 109 招商证券>招商证券 0 0/-2500 1000002 500@5 c0 f0 '新股'",
        "2026-11-11 112 现金>- 1 -3.5/0 '盘点'",
        "2026-11-11 111 工资卡>- 1 10/0 '利息调整'",
        "2026-11-12 5 现金>- 0 -1/0 '别的记录'",
        "2026-11-12 1 现金>- 99 -2/0 '没有分类'",
        "2026-11-05 1 银行卡>- 餐饮/午餐 -25/0 '午饭'",
        "2026-11-05 2 银行卡>- 工资 1000/0 '奖金'",
        "2026-11-06 3 银行卡>钱包 2 -200/200 '取钱'",
        "2026-11-06 103 国泰证券>华泰证券 2 -500/500 '转户'",
        "2026-11-07 112 钱包>- 1 15/0 '现金盘盈'",
        "2026-11-07 112 银行卡>- 1 -8/0 '对账'",
        "2026-11-08 101 国泰证券>国泰证券 0 0/-987 600000 100@9.87 c3 f0 '买入浦发'",
        "2026-11-09 102 国泰证券>国泰证券 0 0/440 600000 -40@11 c2 f0.5 '卖出浦发'",
        "2026-11-08 107 华泰证券>- 0 0/1200 000001 100@0 c0 f0 '平安转入'",
        "2026-11-09 108 华泰证券>- 0 0/0 000001 -50@0 c0 f0 '平安转出'",
        "2026-11-10 105 国泰证券>- 0 0/0 600000 10@0 c0 f0 '浦发送股'",
        "2026-11-10 104 国泰证券>国泰证券 0 0/-140 600000 20@7 c0 f0 '浦发配股'",
        "2026-11-11 109 国泰证券>国泰证券 0 0/-402 000002 100@4 c0 f0 '万科新股'",
        "2026-11-12 106 国泰证券>国泰证券 0 0/30 600000 0@0 c0 f0 '浦发分红'"},
       {"分类 工资 1",
        "分类 餐饮 2",
        "分类 餐饮/午餐 2",
        "分类 交通 2",
        "分类 餐饮/早餐 2",
        "账户 钱包 1 1 215",
        "账户 银行卡 2 1 -2233",
        "账户 国泰证券 8 1 1631.5",
        "账户 华泰证券 8 1 550",
        "账户 现金 1 1 484",
        "账户 工资卡 2 1 8310",
        "账户 招商证券 8 1 -3940",
        "账户 中信证券 8 1 1200",
        "2026-11-05 2 银行卡>- 餐饮/午餐 25 '午饭'",
        "2026-11-05 1 银行卡>- 工资 1000 '奖金'",
        "2026-11-06 4 银行卡>钱包 - 200 '取钱'",
        "2026-11-06 4 国泰证券>华泰证券 - 500 '转户'",
        "2026-11-06 4 银行卡>国泰证券 - 3000 '银证转账'",
        "2026-11-07 0 钱包>- - 15 '现金盘盈'",
        "2026-11-07 7 银行卡>- - -8 '对账'",
        "2026-11-08 13 国泰证券>国泰证券 - 987 600000 100@9.87 c3 f0 cost 987 '买入浦发'",
        "2026-11-09 14 国泰证券>国泰证券 - 440 600000 40@11 c2 f0.5 cost -394.8 '卖出浦发'",
        "2026-11-08 11 华泰证券>- - 1200 000001 100@0 c0 f0 cost 1200 '平安转入'",
        "2026-11-09 12 华泰证券>- - 600 000001 50@0 c0 f0 cost -600 '平安转出'",
        "2026-11-10 15 国泰证券>- - 0 600000 10@0 c0 f0 cost 0 '浦发送股'",
        "2026-11-10 16 国泰证券>国泰证券 - 140 600000 20@7 c0 f0 cost 140 '浦发配股'",
        "2026-11-11 17 国泰证券>国泰证券 - 402 000002 100.5@4 c0 f0 cost 402 '万科新股'",
        "2026-11-12 18 国泰证券>国泰证券 - 30 600000 0@0 c0 f0 cost 0 '浦发分红'",
        "2026-11-01 2 现金>- 餐饮/早餐 12.5 '豆浆油条'",
        "2026-11-01 1 工资卡>- 工资 8800 '十一月工资'",
        "2026-11-02 4 工资卡>现金 - 500 '取现'",
        "2026-11-02 4 招商证券>中信证券 - 1000 '证券转账'",
        "2026-11-03 13 招商证券>招商证券 - 1900 600000 200@9.5 c5 f1 cost 1900 '买浦发'",
        "2026-11-04 14 招商证券>招商证券 - 1000 600000 100@10 c3 f1 cost -950 '卖浦发'",
        "2026-11-05 16 招商证券>招商证券 - 240 600000 30@8 c0 f0 cost 240 '配股'",
        "2026-11-06 15 招商证券>- - 0 600000 20@0 c0 f0 cost 0 '送股'",
        "2026-11-07 18 招商证券>招商证券 - 50 600000 0@0 c0 f0 cost 0 '分红'",
        "2026-11-08 11 中信证券>- - 3000 000001 300@0 c0 f0 cost 3000 '转入平安'",
        "2026-11-09 12 中信证券>- - 1000 000001 100@0 c0 f0 cost -1000 '转出平安'",
        "2026-11-10 17 招商证券>招商证券 - 2500 000002 500@5 c0 f0 cost 2500 '新股'",
        "2026-11-11 0 现金>- - -3.5 '盘点'",
        "2026-11-11 0 工资卡>- - 10 '利息调整'"},
       {},
       [](SyncWorld& world) {
         // The handheld hands out its next IDs after those the desktop used.
         EXPECT_EQ(world.Handheld()["lastIds"],
                   Json::parse(R"({"rates":0,"categories":5,"prices":0,"stockRates":0,
                                   "accounts":8,"transactions":30,"schedules":0})"));
       }});

  // The same transactions changed on both sides between runs: the later
  // update time wins, equal times leave both sides as they are.
  rows.push_back(
      {"LaterChangeWinsEqualTimesChangeNothing",
       Ledger(R"({"id":65536,"name":"餐饮"})", R"({"id":1,"name":"现金","type":1})",
              Tx(1, "2026-11-01", 1, 1, 0, 1, -20, 0, "午饭") + "," +
                  Tx(2, "2026-11-01", 1, 1, 0, 1, -30, 0, "晚饭") + "," +
                  Tx(3, "2026-11-01", 1, 1, 0, 1, -10, 0, "夜宵")),
       "",
       {{"", nullptr, kAll},
        {R"({"op":"change","kind":"transaction","id":"@午饭","amount":35,"updateTime":"2026-11-02T10:00:00"}
            {"op":"change","kind":"transaction","id":"@晚饭","amount":40,"updateTime":"2026-11-02T10:00:00"}
            {"op":"change","kind":"transaction","id":"@夜宵","amount":15,"updateTime":"2026-11-02T10:30:00"})",
         Both(EditTx("午饭", R"({"sum1":-25,"updateTime":"2026-11-02T09:00:00"})"),
              Both(EditTx("晚饭", R"({"sum1":-45,"updateTime":"2026-11-02T10:00:00"})"),
                   EditTx("夜宵", R"({"sum1":-12,"updateTime":"2026-11-02T11:00:00"})"))),
         {}}},
       {"分类 餐饮 0", "账户 现金 1 0", "2026-11-01 1 现金>- 餐饮 -35/0 '午饭'",
        "2026-11-01 1 现金>- 餐饮 -45/0 '晚饭'", "2026-11-01 1 现金>- 餐饮 -12/0 '夜宵'"},
       {"分类 餐饮 2", "账户 现金 1 1 -87", "2026-11-01 2 现金>- 餐饮 35 '午饭'",
        "2026-11-01 2 现金>- 餐饮 40 '晚饭'", "2026-11-01 2 现金>- 餐饮 12 '夜宵'"}});

  // Deleted on one side and changed later on the other: the deletion wins.
  rows.push_back(
      {"DeletionWinsOverALaterChange",
       Ledger(R"({"id":65536,"name":"餐饮"})", R"({"id":1,"name":"现金","type":1})",
              Tx(1, "2026-11-01", 1, 1, 0, 1, -10, 0, "甲") + "," +
                  Tx(2, "2026-11-01", 1, 1, 0, 1, -20, 0, "乙") + "," +
                  Tx(3, "2026-11-01", 1, 1, 0, 1, -30, 0, "丙")),
       "",
       {{"", nullptr, kAll},
        {R"({"op":"change","kind":"transaction","id":"@甲","amount":11,"updateTime":"2026-11-03T10:00:00"}
            {"op":"delete","kind":"transaction","id":"@乙"})",
         Both(DeleteTx("甲"), EditTx("乙", R"({"sum1":-22,"updateTime":"2026-11-03T10:00:00"})")),
         {}}},
       {"分类 餐饮 0", "账户 现金 1 0", "2026-11-01 1 现金>- 餐饮 -30/0 '丙'"},
       {"分类 餐饮 2", "账户 现金 1 1 -30", "2026-11-01 2 现金>- 餐饮 30 '丙'"}});

  // Only the named accounts take part: a transfer with an account that is
  // not synced stays on its side; one between synced accounts crosses.
  rows.push_back(
      {"TransferWithAnUnsyncedAccountStays",
       Ledger("", R"({"id":1,"name":"现金","type":1},{"id":2,"name":"钱包","type":1})",
              Tx(1, "2026-11-01", 3, 1, 2, 0, -50, 50, "零钱")),
       R"({"op":"add","kind":"account","name":"银行卡","type":2}
          {"op":"add","kind":"account","name":"信用卡","type":3}
          {"op":"add","kind":"transaction","type":4,"date":"2026-11-01","account":"银行卡","toAccount":"信用卡","amount":100,"description":"还信用卡"})",
       {{"", nullptr, {"--account", "银行卡", "--account", "现金"}},
        {R"({"op":"add","kind":"transaction","type":4,"date":"2026-11-02","account":"银行卡","toAccount":"现金","amount":200,"description":"取现"})",
         nullptr,
         {}}},
       {"账户 现金 1 0", "账户 钱包 1 0", "账户 银行卡 2 0",
        "2026-11-01 3 现金>钱包 0 -50/50 '零钱'", "2026-11-02 3 银行卡>现金 2 -200/200 '取现'"},
       {"账户 银行卡 2 1 -300", "账户 信用卡 3 1 100", "账户 现金 1 1 200",
        "2026-11-01 4 银行卡>信用卡 - 100 '还信用卡'", "2026-11-02 4 银行卡>现金 - 200 '取现'"}});

  // A buy and a sell made on the handheld: the desktop recalculates the
  // sell's cost; the buy moved after the sell on the handheld leaves the
  // sell with nothing held.
  rows.push_back(
      {"TradeMovedOnTheHandheldRecalculatesTheHolding",
       Ledger("", R"({"id":1,"name":"招商证券","type":4})",
              Tx(1, "2026-11-01", 101, 1, 1, 0, 0, -1000, "买入",
                 R"({"secuCode":"600000","quantity":100,"price":10})") +
                  "," +
                  Tx(2, "2026-11-05", 102, 1, 1, 0, 0, 600, "卖出",
                     R"({"secuCode":"600000","quantity":-40,"price":15})")),
       R"({"op":"add","kind":"security","code":"600000","name":"浦发银行"})",
       {{"",
         nullptr,
         kAll,
         0,
         false,
         {"账户 招商证券 8 1 -340",
          "2026-11-01 13 招商证券>招商证券 - 1000 600000 100@10 c0 f0 cost 1000 '买入'",
          "2026-11-05 14 招商证券>招商证券 - 600 600000 40@15 c0 f0 cost -400 '卖出'"}},
        {"", EditTx("买入", R"({"tDate":"2026-11-10","updateTime":"2026-11-10T10:00:00"})"), {}}},
       {"账户 招商证券 4 0",
        "2026-11-10 101 招商证券>招商证券 0 0/-1000 600000 100@10 c0 f0 '买入'",
        "2026-11-05 102 招商证券>招商证券 0 0/600 600000 -40@15 c0 f0 '卖出'"},
       {"账户 招商证券 8 1 -340",
        "2026-11-10 13 招商证券>招商证券 - 1000 600000 100@10 c0 f0 cost 1000 '买入'",
        "2026-11-05 14 招商证券>招商证券 - 600 600000 40@15 c0 f0 cost 0 '卖出'"}});

  // A category renamed on the desktop keeps its handheld name, and new
  // handheld rows land in it; deleted there, the handheld category comes
  // back to the desktop and its new rows follow it.
  rows.push_back({"CategoryRenamedThenDeletedOnTheDesktop",
                  Ledger("", R"({"id":1,"name":"现金","type":1})", ""),
                  kFood,
                  {{"", nullptr, kAll},
                   {R"({"op":"change","kind":"category","id":"@餐饮","name":"饮食"})",
                    AddTx(Tx(0, "2026-11-02", 1, 1, 0, 1, -8, 0, "早饭")),
                    {}},
                   {R"({"op":"delete","kind":"category","id":"@饮食"})",
                    AddTx(Tx(0, "2026-11-03", 1, 1, 0, 1, -20, 0, "晚饭")),
                    {}}},
                  {"分类 餐饮 0", "账户 现金 1 0", "2026-11-02 1 现金>- 餐饮 -8/0 '早饭'",
                   "2026-11-03 1 现金>- 餐饮 -20/0 '晚饭'"},
                  {"分类 餐饮 2", "账户 现金 1 1 -28", "2026-11-02 1 现金>- #141 -8 '早饭'",
                   "2026-11-03 2 现金>- 餐饮 20 '晚饭'"}});

  // An account deleted on one side: restored (Yes) it comes back with its
  // transactions as new ones; dropped (No) it leaves the sync, and what the
  // other side holds of it stays there.
  rows.push_back(
      {"HandheldAccountDeletedRestored",
       breakfast,
       lunch,
       {{"", nullptr, kAll}, {"", DeleteAccount("银行卡"), {"--answer", "yes"}}},
       {"分类 餐饮 0", "账户 现金 1 0", "账户 银行卡 2 0", "2026-11-01 1 现金>- 餐饮 -5/0 '早饭'",
        "2026-11-01 1 银行卡>- 餐饮 -25/0 '午饭'"},
       {"分类 餐饮 2", "账户 银行卡 2 1 -25", "账户 现金 1 1 -5",
        "2026-11-01 2 银行卡>- 餐饮 25 '午饭'", "2026-11-01 2 现金>- 餐饮 5 '早饭'"}});
  rows.push_back({"HandheldAccountDeletedDropped",
                  breakfast,
                  lunch,
                  {{"", nullptr, kAll}, {"", DeleteAccount("银行卡"), {"--answer", "no"}}},
                  {"分类 餐饮 0", "账户 现金 1 0", "2026-11-01 1 现金>- 餐饮 -5/0 '早饭'"},
                  {"分类 餐饮 2", "账户 银行卡 2 1 -25", "账户 现金 1 1 -5",
                   "2026-11-01 2 银行卡>- 餐饮 25 '午饭'", "2026-11-01 2 现金>- 餐饮 5 '早饭'"}});
  rows.push_back(
      {"DesktopAccountDeletedRestored",
       breakfast,
       lunch,
       {{"", nullptr, kAll},
        {R"({"op":"delete","kind":"account","id":"@现金"})", nullptr, {"--answer", "yes"}}},
       {"分类 餐饮 0", "账户 现金 1 0", "账户 银行卡 2 0", "2026-11-01 1 现金>- 餐饮 -5/0 '早饭'",
        "2026-11-01 1 银行卡>- 餐饮 -25/0 '午饭'"},
       {"分类 餐饮 2", "账户 银行卡 2 1 -25", "账户 现金 1 1 -5",
        "2026-11-01 2 银行卡>- 餐饮 25 '午饭'", "2026-11-01 2 现金>- 餐饮 5 '早饭'"}});
  rows.push_back(
      {"DesktopAccountDeletedDropped",
       breakfast,
       lunch,
       {{"", nullptr, kAll},
        {R"({"op":"delete","kind":"account","id":"@现金"})", nullptr, {"--answer", "no"}}},
       {"分类 餐饮 0", "账户 现金 1 0", "账户 银行卡 2 0", "2026-11-01 1 现金>- 餐饮 -5/0 '早饭'",
        "2026-11-01 1 银行卡>- 餐饮 -25/0 '午饭'"},
       {"分类 餐饮 2", "账户 银行卡 2 1 -25", "2026-11-01 2 银行卡>- 餐饮 25 '午饭'"}});

  // Accounts and categories of the same names on both sides pair once: the
  // same account is not made twice, and 其他 under two parents and as
  // income gives three pairs, each under its own parent.
  rows.push_back(
      {"SameNamesPairOnce",
       Ledger(R"({"id":65536,"name":"餐饮"},{"id":65538,"name":"其他"},{"id":196608,"name":"交通"},
                 {"id":196612,"name":"其他"},{"id":327680,"name":"其他"})",
              R"({"id":1,"name":"现金","type":1})",
              Tx(1, "2026-11-01", 1, 1, 0, 4, -3, 0, "停车") + "," +
                  Tx(2, "2026-11-01", 2, 1, 0, 5, 100, 0, "捡钱")),
       R"({"op":"add","kind":"account","name":"现金","type":1}
          {"op":"add","kind":"category","name":"餐饮","type":2}
          {"op":"add","kind":"category","name":"交通","type":2}
          {"op":"add","kind":"category","name":"其他","type":1}
          {"op":"add","kind":"category","name":"其他","parent":"餐饮"}
          {"op":"add","kind":"category","name":"其他","parent":"交通"}
          {"op":"add","kind":"transaction","type":2,"date":"2026-11-02","account":"现金","category":"餐饮/其他","amount":5,"description":"纸巾"})",
       {{"", nullptr, kAll}},
       {"分类 餐饮 0", "分类 餐饮/其他 0", "分类 交通 0", "分类 交通/其他 0", "分类 其他 0",
        "账户 现金 1 0", "2026-11-01 1 现金>- 交通/其他 -3/0 '停车'",
        "2026-11-01 2 现金>- 其他 100/0 '捡钱'", "2026-11-02 1 现金>- 餐饮/其他 -5/0 '纸巾'"},
       {"分类 餐饮 2", "分类 交通 2", "分类 其他 1", "分类 餐饮/其他 2", "分类 交通/其他 2",
        "账户 现金 1 1 92", "2026-11-02 2 现金>- 餐饮/其他 5 '纸巾'",
        "2026-11-01 2 现金>- 交通/其他 3 '停车'", "2026-11-01 1 现金>- 其他 100 '捡钱'"}});

  // A handheld with a password: a wrong one changes nothing, the right one
  // syncs.
  rows.push_back({"PasswordAsked",
                  Ledger(R"({"id":65536,"name":"餐饮"})", R"({"id":1,"name":"现金","type":1})",
                         Tx(1, "2026-11-01", 1, 1, 0, 1, -5, 0, "早饭"), "口令"),
                  "",
                  {{"", nullptr, {"--accounts", "all", "--password", "错了"}, 1},
                   {"", nullptr, {"--accounts", "all", "--password", "口令"}}},
                  {"分类 餐饮 0", "账户 现金 1 0", "2026-11-01 1 现金>- 餐饮 -5/0 '早饭'"},
                  {"分类 餐饮 2", "账户 现金 1 1 -5", "2026-11-01 2 现金>- 餐饮 5 '早饭'"},
                  {"--password", "口令"}});

  // The handheld's stamp changed (a reset handheld): the pairings go,
  // accounts and categories pair again by name, and every transaction counts
  // as new on both sides.
  rows.push_back(
      {"ChangedStampPairsAgainByName",
       breakfast,
       lunch,
       {{"",
         nullptr,
         kAll,
         0,
         false,
         {},
         {"desktop accounts +1 ~0 -0", "desktop transactions +1 ~0 -0",
          "handheld accounts +1 ~0 -0", "handheld transactions +1 ~0 -0"}},
        {"",
         [](Json& handheld) { handheld["syncStamp"] = "2026-12-01T08:00:00.000"; },
         kAll,
         0,
         false,
         {},
         {"desktop transactions +2 ~0 -0", "handheld transactions +2 ~0 -0", "pairsReset 5"}}},
       {"分类 餐饮 0", "账户 现金 1 0", "账户 银行卡 2 0", "2026-11-01 1 现金>- 餐饮 -5/0 '早饭'",
        "2026-11-01 1 银行卡>- 餐饮 -25/0 '午饭'", "2026-11-01 1 银行卡>- 餐饮 -25/0 '午饭'",
        "2026-11-01 1 现金>- 餐饮 -5/0 '早饭'"},
       {"分类 餐饮 2", "账户 银行卡 2 1 -50", "账户 现金 1 1 -10",
        "2026-11-01 2 银行卡>- 餐饮 25 '午饭'", "2026-11-01 2 现金>- 餐饮 5 '早饭'",
        "2026-11-01 2 现金>- 餐饮 5 '早饭'", "2026-11-01 2 银行卡>- 餐饮 25 '午饭'"}});

  // A send that fails leaves every table as it was, and the next run copies
  // what the failed one would have, deleting nothing.
  rows.push_back(
      {"FailedSendChangesNothing",
       breakfast,
       lunch,
       {{"", nullptr, kAll},
        {R"({"op":"add","kind":"transaction","type":2,"date":"2026-11-02","account":"银行卡","category":"餐饮","amount":30,"description":"晚饭"})",
         AddTx(Tx(0, "2026-11-02", 1, 1, 0, 1, -12, 0, "宵夜")),
         {},
         1,
         true},
        {"", nullptr, {}}},
       {"分类 餐饮 0", "账户 现金 1 0", "账户 银行卡 2 0", "2026-11-01 1 现金>- 餐饮 -5/0 '早饭'",
        "2026-11-01 1 银行卡>- 餐饮 -25/0 '午饭'", "2026-11-02 1 现金>- 餐饮 -12/0 '宵夜'",
        "2026-11-02 1 银行卡>- 餐饮 -30/0 '晚饭'"},
       {"分类 餐饮 2", "账户 银行卡 2 1 -55", "账户 现金 1 1 -17",
        "2026-11-01 2 银行卡>- 餐饮 25 '午饭'", "2026-11-01 2 现金>- 餐饮 5 '早饭'",
        "2026-11-02 2 银行卡>- 餐饮 30 '晚饭'", "2026-11-02 2 现金>- 餐饮 12 '宵夜'"}});

  // What the handheld file cannot hold stays on the desktop through a
  // handheld edit: a long account name and description, a trade's cash
  // account and its fraction of a unit; an income whose handheld category
  // is gone stays an income.
  rows.push_back(
      {"HandheldEditKeepsWhatTheFileCannotHold",
       Ledger("", "", ""),
       R"({"op":"add","kind":"account","name":"The family savings account at the bank near the old station","type":2}
          {"op":"add","kind":"account","name":"国泰证券","type":8}
          {"op":"add","kind":"category","name":"奖金","type":1}
          {"op":"add","kind":"security","code":"600000","name":"浦发银行"}
          {"op":"add","kind":"transaction","type":13,"date":"2026-11-01","account":"国泰证券","toAccount":"The family savings account at the bank near the old station","security":"600000","quantity":100.5,"price":10,"amount":1005,"description":"Bought a hundred and a half shares of Pudong Bank for the kids","updateTime":"2026-11-01T10:00:00"}
          {"op":"add","kind":"transaction","type":1,"date":"2026-11-01","account":"The family savings account at the bank near the old station","category":"奖金","amount":1000,"description":"年终奖","updateTime":"2026-11-01T10:00:00"})",
       {{"", nullptr, kAll},
        {"",
         Both(EditTx("Bought a hundred and a half shares of Pu",
                     R"({"price":10.5,"sum2":-1055.25,"updateTime":"2026-11-02T10:00:00"})"),
              Both(DeleteCategory("奖金"),
                   EditTx("年终奖", R"({"sum1":1200,"updateTime":"2026-11-02T10:00:00"})"))),
         {}}},
       {"账户 The family savings accou 2 0", "账户 国泰证券 4 0",
        "2026-11-01 101 国泰证券>国泰证券 0 0/-1055.25 600000 100@10.5 c0 f0 'Bought a hundred and "
        "a half shares of Pu'",
        "2026-11-01 2 The family savings accou>- 1 1200/0 '年终奖'"},
       {"分类 奖金 1",
        "账户 The family savings account at the bank near the old station 2 1 144.75",
        "账户 国泰证券 8 1 100.5",
        "2026-11-01 13 国泰证券>The family savings account at the bank near the old station - "
        "1055.25 600000 100.5@10.5 c0 f0 cost 1055.25 'Bought a hundred and a half shares of "
        "Pudong Bank for the kids'",
        "2026-11-01 1 The family savings account at the bank near the old station>- 奖金 1200 "
        "'年终奖'"}});

  // A transfer between a securities account and an ordinary account comes
  // from the handheld; deleted there, it goes on the desktop too.
  rows.push_back(
      {"MixedTransferDeletedOnTheHandheld",
       Ledger("", R"({"id":1,"name":"现金","type":1},{"id":2,"name":"招商证券","type":4})",
              Tx(1, "2026-11-01", 103, 2, 1, 0, -100, 100, "证券转现金")),
       "",
       {{"", nullptr, kAll, 0, false, {}}, {"", DeleteTx("证券转现金"), {}}},
       {"账户 现金 1 0", "账户 招商证券 4 0"},
       {"账户 现金 1 1 0", "账户 招商证券 8 1 0"}});

  // Handheld accounts of one institution whose name is longer than a
  // desktop name: one institution, found again under its stored name.
  rows.push_back(
      {"OneInstitutionForALongName",
       Ledger(
           "",
           R"({"id":1,"name":"工资卡","type":2,"institution":"中国工商银行股份有限公司北京市分行海淀区支行"},
                 {"id":2,"name":"房贷卡","type":2,"institution":"中国工商银行股份有限公司北京市分行海淀区支行"})",
           ""),
       "",
       {{"", nullptr, kAll}},
       {"账户 工资卡 2 0", "账户 房贷卡 2 0"},
       {"账户 工资卡 2 1 0", "账户 房贷卡 2 1 0"},
       {},
       [](SyncWorld& world) {
         EXPECT_EQ(world.BookRows("select Name from TBPerson where Type=2"),
                   Json::parse(R"([{"Name":"中国工商银行股份有限公司北京市分行海淀区"}])"));
         EXPECT_EQ(world.BookRows("select count(*) as N from TBAcctDetail where InstitutionID in "
                                  "(select ID from TBPerson where Type=2)"),
                   Json::parse(R"([{"N":2}])"));
       }});

  // A desktop reconciliation goes to the handheld as a balance adjustment;
  // changed there, it comes back as one.
  rows.push_back({"ReconciliationChangedOnTheHandheldBecomesAnAdjustment",
                  Ledger("", "", ""),
                  R"({"op":"add","kind":"account","name":"银行卡","type":2}
          {"op":"add","kind":"transaction","type":7,"date":"2026-11-07","account":"银行卡","amount":-8,"description":"对账","updateTime":"2026-11-07T09:00:00"})",
                  {{"", nullptr, kAll},
                   {"", EditTx("对账", R"({"sum1":-9,"updateTime":"2026-11-08T09:00:00"})"), {}}},
                  {"账户 银行卡 2 0", "2026-11-07 112 银行卡>- 1 -9/0 '对账'"},
                  {"账户 银行卡 2 1 -9", "2026-11-07 0 银行卡>- - -9 '对账'"}});

  // The handheld's three balance-adjustment codes all come to the desktop as
  // its one balance adjustment, each with its own direction; the handheld
  // keeps its codes.
  rows.push_back({"EveryAdjustmentCodeBecomesAnAdjustment",
                  Ledger("", R"({"id":1,"name":"现金","type":1})",
                         Tx(1, "2026-11-01", 110, 1, 0, 0, 20, 0, "盘盈") + "," +
                             Tx(2, "2026-11-02", 111, 1, 0, 0, -5, 0, "盘亏") + "," +
                             Tx(3, "2026-11-03", 112, 1, 0, 0, 3, 0, "调整")),
                  "",
                  {{"", nullptr, kAll}},
                  {"账户 现金 1 0", "2026-11-01 110 现金>- 0 20/0 '盘盈'",
                   "2026-11-02 111 现金>- 0 -5/0 '盘亏'", "2026-11-03 112 现金>- 0 3/0 '调整'"},
                  {"账户 现金 1 1 18", "2026-11-01 0 现金>- - 20 '盘盈'",
                   "2026-11-02 0 现金>- - -5 '盘亏'", "2026-11-03 0 现金>- - 3 '调整'"}});

  // A handheld account the desktop cannot take (its name, trimmed, is a
  // desktop account's) stays without a desktop side: its transfer is never
  // booked from or to no account, and its expense waits on the handheld.
  rows.push_back({"AccountWithoutADesktopSideMovesNothing",
                  Ledger(R"({"id":65536,"name":"餐饮"})",
                         R"({"id":1,"name":"现金 ","type":1},{"id":2,"name":"钱包","type":1})",
                         Tx(1, "2026-11-01", 3, 1, 2, 0, -50, 50, "放进钱包") + "," +
                             Tx(2, "2026-11-01", 1, 1, 0, 1, -5, 0, "早饭") + "," +
                             Tx(3, "2026-11-01", 1, 2, 0, 1, -8, 0, "午饭")),
                  R"({"op":"add","kind":"account","name":"现金","type":1})",
                  {{"", nullptr, kAll}},
                  {"分类 餐饮 0", "账户 现金  1 0", "账户 钱包 1 0", "账户 现金 1 0",
                   "2026-11-01 3 现金 >钱包 0 -50/50 '放进钱包'",
                   "2026-11-01 1 现金 >- 餐饮 -5/0 '早饭'", "2026-11-01 1 钱包>- 餐饮 -8/0 '午饭'"},
                  {"分类 餐饮 2", "账户 现金 1 1 0", "账户 钱包 1 1 -8",
                   "2026-11-01 2 钱包>- 餐饮 8 '午饭'"}});

  // A handheld trade of a security the desktop does not know waits on the
  // handheld, run after run, until the desktop has the security.
  rows.push_back(
      {"TradeOfAnUnknownSecurityWaitsForIt",
       Ledger("", R"({"id":1,"name":"招商证券","type":4})",
              Tx(1, "2026-11-01", 101, 1, 1, 0, 0, -1000, "买入",
                 R"({"secuCode":"600036","quantity":100,"price":10})")),
       "",
       {{"", nullptr, kAll, 0, false, {"账户 招商证券 8 1 0"}},
        {"", nullptr, {}, 0, false, {"账户 招商证券 8 1 0"}},
        {R"({"op":"add","kind":"security","code":"600036","name":"招商银行"})", nullptr, {}}},
       {"账户 招商证券 4 0",
        "2026-11-01 101 招商证券>招商证券 0 0/-1000 600036 100@10 c0 f0 '买入'"},
       {"账户 招商证券 8 1 -900",
        "2026-11-01 13 招商证券>招商证券 - 1000 600036 100@10 c0 f0 cost 1000 '买入'"}});

  // Two desktop securities share a code: a new handheld trade takes the
  // first of them, and a handheld edit keeps the one the trade holds.
  rows.push_back(
      {"SharedSecurityCode",
       Ledger("", "", ""),
       R"({"op":"add","kind":"account","name":"国泰证券","type":8}
          {"op":"add","kind":"security","code":"600000","name":"浦发银行"}
          {"op":"add","kind":"security","code":"600000","name":"浦发转债"}
          {"op":"add","kind":"transaction","type":13,"date":"2026-11-01","account":"国泰证券","security":"浦发转债","quantity":10,"price":100,"amount":1000,"description":"买转债","updateTime":"2026-11-01T10:00:00"})",
       {{"", nullptr, kAll},
        {"",
         Both(EditTx("买转债", R"({"price":101,"sum2":-1010,"updateTime":"2026-11-02T10:00:00"})"),
              AddTx(Tx(0, "2026-11-03", 101, 1, 1, 0, 0, -900, "买入",
                       R"({"secuCode":"600000","quantity":100,"price":9})"))),
         {}}},
       {"账户 国泰证券 4 0",
        "2026-11-01 101 国泰证券>国泰证券 0 0/-1010 600000 10@101 c0 f0 '买转债'",
        "2026-11-03 101 国泰证券>国泰证券 0 0/-900 600000 100@9 c0 f0 '买入'"},
       {"账户 国泰证券 8 1 -1800",
        "2026-11-01 13 国泰证券>国泰证券 - 1010 600000 10@101 c0 f0 cost 1010 '买转债'",
        "2026-11-03 13 国泰证券>国泰证券 - 900 600000 100@9 c0 f0 cost 900 '买入'"},
       {},
       [](SyncWorld& world) {
         EXPECT_EQ(world.BookRows("select T.Description, S.SecuName from TBTransaction T, "
                                  "TBSecurities S where T.AssetID1=S.TransObjID order by T.ID"),
                   Json::parse(R"([{"Description":"买转债","SecuName":"浦发转债"},
                                   {"Description":"买入","SecuName":"浦发银行"}])"));
       }});

  // Desktop changes made after a run reach the handheld: an updated
  // transfer loses its new-transfer category, texts with double quotes
  // travel both ways, and a transaction deleted on the desktop goes.
  rows.push_back(
      {"DesktopChangesReachTheHandheld",
       Ledger(R"({"id":65536,"name":"餐饮"})", R"({"id":1,"name":"现金","type":1})",
              Tx(1, "2026-11-01", 1, 1, 0, 1, -5, 0, R"(早饭 "豆浆")")),
       R"({"op":"add","kind":"account","name":"银行卡","type":2}
          {"op":"add","kind":"category","name":"餐饮","type":2}
          {"op":"add","kind":"transaction","type":2,"date":"2026-11-01","account":"银行卡","category":"餐饮","amount":30,"description":"晚饭","updateTime":"2026-11-01T10:00:00"})",
       {{"", nullptr, kAll},
        {R"({"op":"add","kind":"transaction","type":4,"date":"2026-11-01","account":"银行卡","toAccount":"现金","amount":100,"description":"取现","updateTime":"2026-11-01T10:00:00"})",
         nullptr,
         {}},
        {R"({"op":"change","kind":"transaction","id":"@取现","amount":120,"description":"取现 \"ATM\"","updateTime":"2026-11-02T10:00:00"}
            {"op":"delete","kind":"transaction","id":"@晚饭"})",
         nullptr,
         {}}},
       {"分类 餐饮 0", "账户 现金 1 0", "账户 银行卡 2 0",
        R"(2026-11-01 1 现金>- 餐饮 -5/0 '早饭 "豆浆"')",
        R"(2026-11-01 3 银行卡>现金 0 -120/120 '取现 "ATM"')"},
       {"分类 餐饮 2", "账户 银行卡 2 1 -120", "账户 现金 1 1 115",
        R"(2026-11-01 2 现金>- 餐饮 5 '早饭 "豆浆"')",
        R"(2026-11-01 4 银行卡>现金 - 120 '取现 "ATM"')"}});

  return rows;
}

void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

class SyncScenario : public ::testing::TestWithParam<Scenario> {
 protected:
  // What a run can change: both ledgers and the sync's own tables. The
  // transaction pairs and the time of the last successful run count only
  // where asked: a run's clean-up removes the pairs of transactions deleted
  // on both sides by then, which changes no ledger, and every run that
  // succeeds stores its time.
  struct State {
    Json handheld, desktop, tables;
    bool operator==(const State&) const = default;
  };
  State Capture(bool whole) {
    Json tables =
        Json::array({world_.BookRowsIfAny("select * from SynAcct order by PDAID, DesktopID"),
                     world_.BookRowsIfAny("select * from SynCate order by PDAID"),
                     world_.BookRowsIfAny(whole ? "select * from SynSettings order by ID"
                                                : "select * from SynSettings where ID=1")});
    if (whole) tables.push_back(world_.BookRowsIfAny("select * from SynTrans order by PDAID"));
    return {world_.Handheld(), world_.Desktop(), tables};
  }

  // One run; its report in short.
  Lines Run(const Step& step, size_t index) {
    SCOPED_TRACE("run " + std::to_string(index + 1));
    if (!step.desktop.empty()) world_.ApplyDesktop(step.desktop);
    if (step.handheld) world_.EditHandheld(step.handheld);
    const State before = step.exit != 0 ? Capture(true) : State{};
    Json report;
    const test::ProgramRun run = world_.SyncReporting(step.args, report, step.failing_send);
    EXPECT_EQ(run.status, step.exit) << run.out << run.err;
    if (step.exit == 0) {
      EXPECT_NE(run.out.find("数据同步完成"), std::string::npos) << run.out << run.err;
      if (!step.desktop_after.empty()) {
        EXPECT_EQ(test::DesktopSummary(world_.Desktop()), step.desktop_after);
      }
      EXPECT_TRUE(report.is_object()) << run.out << run.err;
      if (!step.report.empty()) {
        EXPECT_EQ(test::ReportSummary(report), step.report);
      }
      return test::ReportSummary(report);
    }
    // A failed run changes nothing anywhere and writes no report.
    EXPECT_EQ(Capture(true), before);
    EXPECT_TRUE(report.is_null());
    return {};
  }

  SyncWorld world_;
};

TEST_P(SyncScenario, EndsWithBothLedgersInStep) {
  const Scenario& scenario = GetParam();
  world_.PutHandheld(scenario.handheld);
  if (!scenario.desktop.empty()) world_.ApplyDesktop(scenario.desktop);
  for (size_t i = 0; i < scenario.runs.size(); ++i) Run(scenario.runs[i], i);
  EXPECT_EQ(test::HandheldSummary(world_.Handheld()), scenario.handheld_end);
  EXPECT_EQ(test::DesktopSummary(world_.Desktop()), scenario.desktop_end);
  if (scenario.check) scenario.check(world_);

  // Once in step, a further run changes nothing on either side, and its
  // report says so: only the handheld rows it still cannot take over.
  const State settled = Capture(false);
  const Lines report = Run({"", nullptr, scenario.settle_args}, scenario.runs.size());
  EXPECT_EQ(Capture(false), settled);
  for (const std::string& line : report) {
    EXPECT_EQ(line.rfind("skipped ", 0), 0u) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Sync, SyncScenario, ::testing::ValuesIn(Scenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillo
