// Whole sync runs as the program makes them (open, receive, import, pairing,
// reconciliation, export, send, commit) on a big household, through the
// folder-backed device library:
//
// - FirstSync: a book and a handheld that were never synced, each with
//   10,000 transactions of its own over the same 20 accounts and 50
//   categories; every run starts from that state again.
// - Resync: a book of 100,000 transactions, 60,000 of them in the 20 synced
//   accounts and paired with the handheld (which holds at most 65,535) and
//   40,000 in 5 accounts that are not synced; nothing changed since the last
//   run, so each run must find nothing to do.
//
// The counter peak_rss_MB is the process's peak resident memory after the
// runs (setup included); run one benchmark per process (--benchmark_filter)
// to read it for that benchmark alone. QUILLO_BENCH_PHASES=1 prints the
// time of each status text of a run.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "book/book_files.h"
#include "book/db_connect.h"
#include "book/desktop_install.h"
#include "book/lf_query.h"
#include "book/settings.h"
#include "device/device_link.h"
#include "handheld/handheld_file.h"
#include "handheld/handheld_json.h"
#include "ledger/accounts/cash_acct.h"
#include "ledger/accounts/current_acct.h"
#include "ledger/acct_obj_balance.h"
#include "ledger/ledger_book_companions.h"
#include "ledger/master/category.h"
#include "ledger/transactions/inc_exp.h"
#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/file_io.h"
#include "platform/scripted_ui_host.h"
#include "sync/run_indexes.h"
#include "sync/synchronize.h"

namespace {

using namespace quillo;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr int kSyncedAccounts = 20;
constexpr int kTopCategories = 10;  // 2 income, 8 expense, each with 4 subcategories
constexpr int kSubCategories = 4;
constexpr int kCategories = kTopCategories * (1 + kSubCategories);  // 50

std::string AccountName(int i) {
  return "账户" + std::to_string(i);
}
std::string CategoryName(int top, int sub) {
  return sub == 0 ? "分类" + std::to_string(top)
                  : "子类" + std::to_string(top) + "-" + std::to_string(sub);
}
bool IncomeCategory(int top) {
  return top < 2;
}

TDateTime Day(int i) {
  return *EncodeDateTime({2024, 1, 1, 0, 0, 0, 0}) + i % 700;
}

void SetEnv(const char* name, const std::string& value) {
  ::setenv(name, value.c_str(), 1);
}

// With QUILLO_BENCH_PHASES set, every status text of a run goes to
// standard error with the milliseconds since the run started: where the time
// of a run goes.
void TracePhases(TSynchronize& sync) {
  if (std::getenv("QUILLO_BENCH_PHASES") == nullptr) return;
  const auto started = std::chrono::steady_clock::now();
  sync.StatusCallback = [started](const std::string& text) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
    std::fprintf(stderr, "%8lld ms  %s\n", static_cast<long long>(ms), text.c_str());
  };
}

// A desktop installation and a folder device in a temporary folder, the
// environment pointing every part of the program at them.
class Household {
 public:
  Household() {
    // The temporary folder the process started with: each household points
    // TMPDIR at a folder of its own, which goes with it.
    static const fs::path base = fs::temp_directory_path();
    dir_ = base / ("quillo-sync-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "run");
    fs::create_directories(dir_ / "tmp");
    fs::create_directories(dir_ / "device" / "My Documents");
    SetEnv("QUILLO_REGISTRY", Path("registry"));
    SetEnv("QUILLO_HOME", Path("home"));
    SetEnv("XDG_RUNTIME_DIR", Path("run"));
    // Compaction at open works through a file of a fixed name in the
    // temporary folder, which no other program may share.
    SetEnv("TMPDIR", Path("tmp"));
    SetEnv("QUILLO_DEVICE_ROOT", Path("device"));
    SetEnv("QUILLO_RAPI_LIBRARY", std::string(QUILLO_BIN_DIR) + "/libquillo-rapi.so");
    book_ = InstallDesktop(Path("install")).default_book;
    SetCurrentUiHost(&host_);
    InstallLedgerBookCompanions();
    settings_ = std::make_unique<TSettings>();
    Settings() = settings_.get();
  }
  ~Household() {
    Settings() = nullptr;
    SetCurrentUiHost(nullptr);
    fs::remove_all(dir_);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string DeviceFile() const { return Path("device/My Documents/LARKF.DAT"); }

  // The desktop ledger: the synced accounts, `unsynced` more, the 50
  // categories (the blank book's own income and expense categories gone),
  // and `count` expenses and incomes spread over the first `in_synced` of
  // them into synced accounts and the rest into the others.
  void MakeDesktop(int unsynced, int count, int in_synced) {
    TDBConnect connect;
    connect.OpenConnectionString(PlainConnectionString(book_));
    TDBConnect* variable = &connect;
    CurrentConnection() = &variable;
    TAcctObjBalance balances;
    balances.Rebuild(&connect);
    AcctObjBalance() = &balances;
    connect.BeginTrans();
    // Saves replace a transaction's lines by its ID: without the index a run
    // keeps, each save would read the whole statement table.
    CreateRunIndexes(connect);
    TLfQuery q;
    q.ExecSQL("delete from TBCategory where CType in (1,2)");

    std::vector<int> accounts;
    for (int i = 0; i < kSyncedAccounts + unsynced; ++i) {
      std::unique_ptr<TStdAcct> account;
      if (i % 2 == 0) {
        account = std::make_unique<TCashAcct>();
      } else {
        account = std::make_unique<TCurrentAcct>();
      }
      account->Clear();
      account->Name = i < kSyncedAccounts ? AccountName(i) : "不同步" + std::to_string(i);
      account->CurrType = 1;
      if (!account->Save()) throw std::runtime_error("an account was not saved");
      accounts.push_back(account->ID);
    }
    std::vector<int> categories;  // in the order of the handheld's words
    for (int top = 0; top < kTopCategories; ++top) {
      int parent = 0;
      for (int sub = 0; sub <= kSubCategories; ++sub) {
        TCategory category;
        category.Clear();
        category.CName = CategoryName(top, sub);
        category.CType = IncomeCategory(top) ? 1 : 2;
        category.ID1 = parent;
        category.mandatory = true;
        if (!category.Save()) throw std::runtime_error("a category was not saved");
        if (sub == 0) parent = category.ID;
        categories.push_back(category.ID);
      }
    }
    TIncExp t;
    const int other_accounts = unsynced;
    for (int i = 0; i < count; ++i) {
      t.Clear();
      const int account = i < in_synced ? accounts[i % kSyncedAccounts]
                                        : accounts[kSyncedAccounts + i % other_accounts];
      t.SetAccount(account);
      t.SetCategory(categories[i % kCategories]);
      t.SetAmount(*Currency::Parse(std::to_string(i % 500 + 1) + ".25"));
      t.SetTDate(Day(i));
      t.SetUpdateTime(Day(i) + 0.5);
      t.Description = "桌面交易" + std::to_string(i);
      if (!t.Save()) throw std::runtime_error("a transaction was not saved");
    }
    DropRunIndexes(connect);
    connect.CommitTrans();
    AcctObjBalance() = nullptr;
    CurrentConnection() = nullptr;
    connect.Close();
  }

  // The handheld ledger: the synced accounts and the 50 categories under
  // the same names, and `count` expenses and incomes of its own.
  void MakeHandheld(int count) {
    Json ledger = {{"version", 305419897}, {"syncStamp", "2024-12-31T20:00:00.000"}};
    ledger["accounts"] = Json::array();
    for (int i = 0; i < kSyncedAccounts; ++i) {
      ledger["accounts"].push_back({{"id", i + 1}, {"name", AccountName(i)}, {"type", i % 2 + 1}});
    }
    ledger["categories"] = Json::array();
    std::vector<int> words;
    int word = 0;
    for (int top = 0; top < kTopCategories; ++top) {
      const int parent = ++word;
      words.push_back(parent);
      ledger["categories"].push_back({{"id", parent << 16}, {"name", CategoryName(top, 0)}});
      for (int sub = 1; sub <= kSubCategories; ++sub) {
        words.push_back(++word);
        ledger["categories"].push_back(
            {{"id", (parent << 16) + word}, {"name", CategoryName(top, sub)}});
      }
    }
    ledger["transactions"] = Json::array();
    for (int i = 0; i < count; ++i) {
      const int category = i % kCategories;
      const bool income = IncomeCategory(category / (1 + kSubCategories));
      ledger["transactions"].push_back({{"id", i + 1},
                                        {"tDate", FormatIsoDateTime(Day(i))},
                                        {"updateTime", FormatIsoDateTime(Day(i) + 0.75)},
                                        {"acct1", i % kSyncedAccounts + 1},
                                        {"cate", words[category]},
                                        {"sum1", income ? i % 300 + 0.5 : -(i % 300 + 0.5)},
                                        {"pType", income ? 2 : 1},
                                        {"description", "手机交易" + std::to_string(i)}});
    }
    ledger["lastIds"] = {
        {"categories", word}, {"accounts", kSyncedAccounts}, {"transactions", count}};
    HeaderImage header;
    HandheldRecords records;
    FileLayout layout;
    std::string bytes, error;
    if (!HandheldFromJson(ledger.dump(), header, records, layout, error) ||
        !WriteHandheldBytes(header, records, layout, bytes, error) ||
        !WriteFileAtomically(DeviceFile(), bytes)) {
      throw std::runtime_error("cannot write the handheld file: " + error);
    }
  }

  // One run: the pairing dialog ticks every line (`all`) or keeps its ticks.
  // Returns the report's counts of transactions created on both sides.
  int Run(bool all) {
    host_.SetPairingTicks(all ? ScriptedUiHost::PairingTicks::kAll
                              : ScriptedUiHost::PairingTicks::kAsListed);
    DeviceLinkScope link;
    TSynchronize sync;
    sync.SetSyncBookName(book_);
    TracePhases(sync);
    if (sync.RunSync() != 0) throw std::runtime_error("the run failed");
    last_report_ = sync.FReport;
    return sync.FReport.Of(SyncReport::Side::kDesktop, SyncReport::Kind::kTransactions).Total() +
           sync.FReport.Of(SyncReport::Side::kHandheld, SyncReport::Kind::kTransactions).Total();
  }

  // A run with only the synced accounts ticked (the others stay out).
  void RunSyncedAccountsOnly() {
    std::vector<std::string> names;
    for (int i = 0; i < kSyncedAccounts; ++i) names.push_back(AccountName(i));
    host_.SetPairingNames(names);
    DeviceLinkScope link;
    TSynchronize sync;
    sync.SetSyncBookName(book_);
    if (sync.RunSync() != 0) throw std::runtime_error("the run failed");
  }

  void Keep() {
    fs::copy_file(book_, Path("book.kept"), fs::copy_options::overwrite_existing);
    fs::copy_file(DeviceFile(), Path("device.kept"), fs::copy_options::overwrite_existing);
  }
  void Restore() {
    fs::copy_file(Path("book.kept"), book_, fs::copy_options::overwrite_existing);
    fs::copy_file(Path("device.kept"), DeviceFile(), fs::copy_options::overwrite_existing);
  }

  const SyncReport& LastReport() const { return last_report_; }

 private:
  fs::path dir_;
  std::string book_;
  ScriptedUiHost host_;
  std::unique_ptr<TSettings> settings_;
  SyncReport last_report_;
};

double PeakRssMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_FirstSync(benchmark::State& state) {
  const int each = static_cast<int>(state.range(0));
  Household household;
  household.MakeDesktop(0, each, each);
  household.MakeHandheld(each);
  household.Keep();
  int copied = 0;
  for (auto _ : state) {
    state.PauseTiming();
    household.Restore();
    state.ResumeTiming();
    copied = household.Run(true);
  }
  if (copied != 2 * each) state.SkipWithError("not every transaction crossed");
  state.counters["copied"] = copied;
  state.counters["peak_rss_MB"] = PeakRssMegabytes();
}

void BM_Resync(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int paired = static_cast<int>(state.range(1));
  Household household;
  household.MakeDesktop(5, count, paired);
  household.MakeHandheld(0);
  household.RunSyncedAccountsOnly();
  int changed = 0;
  for (auto _ : state) changed = household.Run(false);
  if (changed != 0 || !household.LastReport().NothingToReport()) {
    state.SkipWithError("the re-sync changed something");
  }
  state.counters["peak_rss_MB"] = PeakRssMegabytes();
}

BENCHMARK(BM_FirstSync)
    ->Arg(10000)
    ->ArgName("each_side")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Resync)
    ->Args({100000, 60000})
    ->ArgNames({"book", "paired"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
