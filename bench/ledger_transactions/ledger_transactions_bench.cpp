// Share trades through the transaction objects: saving buys and sells of
// one security in one account in date order (each save recalculates only
// itself), in reverse date order (each save recalculates every later line),
// and loading them all back. The first argument is the number of trades;
// the second, when 1, gives the statement table the indexes a desktop book
// keeps on its keys (the template book of the tests has none), so that the
// figures show both the statements' own cost and that of scanning.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "book/book_files.h"
#include "book/db_connect.h"
#include "book/engine/database.h"
#include "book/lf_query.h"
#include "ledger/acct_obj_balance.h"
#include "ledger/transactions/stock_trans.h"
#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/format.h"

namespace {

using namespace quillo;

// A blank book with a cash account, a securities account using it and one
// security, open as the current connection.
class TradeBook {
 public:
  explicit TradeBook(bool indexed) {
    path_ = (std::filesystem::temp_directory_path() /
             ("bench_trades_" + std::to_string(getpid()) + ".lf4"))
                .string();
    std::filesystem::remove(path_);
    CreateBookFile(path_);
    connect_.OpenConnectionString(PlainConnectionString(path_));
    variable_ = &connect_;
    CurrentConnection() = &variable_;
    if (indexed) {
      connect_.Engine()->ExecNative("create index StatementTrans on TBStatement(TransID)");
      connect_.Engine()->ExecNative(
          "create index StatementHolding on TBStatement(AcctID,TransObjectID,TransDate)");
    }
    balances_.Rebuild(&connect_);
    AcctObjBalance() = &balances_;
    TLfQuery q;
    q.ExecSQL(
        "insert into TBStdAcct(Name,AcctType,cacct,CurrType,Description,Owner,HideFlag,Finished,"
        "WriteOff) values(\"cash\",1,0,1,\"\",0,0,0,0)");
    cash_ = std::stoi(q.LookupString("select Max(ID) as MID from TBStdAcct", "MID"));
    q.ExecSQL(Format(
        "insert into TBStdAcct(Name,AcctType,cacct,CurrType,Description,Owner,HideFlag,Finished,"
        "WriteOff) values(\"shares\",8,%d,1,\"\",0,0,0,0)",
        {cash_}));
    secu_ = std::stoi(q.LookupString("select Max(ID) as MID from TBStdAcct", "MID"));
    q.ExecSQL("insert into TBStdTransObject(ObjectTypeID,ObjName) values(3,\"stock\")");
    stock_ =
        std::stoi(q.LookupString("select Max(TransObjID) as MID from TBStdTransObject", "MID"));
  }
  ~TradeBook() {
    AcctObjBalance() = nullptr;
    CurrentConnection() = nullptr;
    connect_.Close();
    std::filesystem::remove(path_);
  }

  // Trade `i` of `count`: buys of 100 units for 1000 and sells of 50 for
  // 600 taking turns, on day `day`.
  void Save(long i, long day) {
    std::unique_ptr<TStockTrans> t;
    if (i % 2 == 0) {
      t = std::make_unique<TStockBuy>();
    } else {
      t = std::make_unique<TStockSell>();
    }
    t->SetAccount(secu_);
    t->SetSecurity(stock_);
    t->SetQuantity(*Currency::Parse(i % 2 == 0 ? "100" : "50"));
    t->SetAmount(*Currency::Parse(i % 2 == 0 ? "1000" : "600"));
    t->SetTDate(*EncodeDateTime({2000, 1, 1, 0, 0, 0, 0}) + static_cast<double>(day));
    if (!t->Save()) throw std::runtime_error("a trade was not saved");
  }

  TDBConnect& Connect() { return connect_; }

 private:
  std::string path_;
  TDBConnect connect_;
  TDBConnect* variable_ = nullptr;
  TAcctObjBalance balances_;
  int cash_ = 0;
  int secu_ = 0;
  int stock_ = 0;
};

void SaveTrades(benchmark::State& state, bool reverse) {
  const long count = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    auto book = std::make_unique<TradeBook>(state.range(1) != 0);
    book->Connect().BeginTrans();
    state.ResumeTiming();
    for (long i = 0; i < count; ++i) book->Save(i, reverse ? count - i : i);
    state.PauseTiming();
    book->Connect().CommitTrans();
    book.reset();
    state.ResumeTiming();
  }
  state.counters["saves_per_s"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SaveTradesInDateOrder(benchmark::State& state) {
  SaveTrades(state, false);
}

void BM_SaveTradesInReverseDateOrder(benchmark::State& state) {
  SaveTrades(state, true);
}

void BM_LoadTrades(benchmark::State& state) {
  const long count = state.range(0);
  TradeBook book(state.range(1) != 0);
  book.Connect().BeginTrans();
  for (long i = 0; i < count; ++i) book.Save(i, i);
  book.Connect().CommitTrans();
  for (auto _ : state) {
    TLfQuery ids;
    ids.OpenSQL("select ID from TBTransaction order by ID");
    long loaded = 0;
    for (; !ids.Eof(); ids.Next()) {
      const auto t = TStdTransaction::LoadTransaction(static_cast<int>(ids.Fields(0)->AsInteger()));
      if (t && t->Statements.Count() > 0) ++loaded;
    }
    ids.Close();
    if (loaded != count) state.SkipWithError("not every trade loaded");
  }
  state.counters["loads_per_s"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_SaveTradesInDateOrder)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"trades", "indexed"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTradesInReverseDateOrder)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"trades", "indexed"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTrades)
    ->ArgsProduct({{10000}, {0, 1}})
    ->ArgNames({"trades", "indexed"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
