// Import and export of a full-size handheld file: 65,535 transactions and a
// few hundred records of every other kind, through a real book. The goal is
// both together under one second.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "book/db_connect.h"
#include "book/lf_query.h"
#include "handheld/handheld_file.h"
#include "handheld/pda_data_file.h"
#include "platform/file_io.h"
#include "sync/staging_tables.h"

namespace {

using namespace quillo;

// Builds 300 records of each small kind and 65,535 transactions. Category IDs are (i << 16) + 1,
// so i = 2 gives 131073. Each transaction's acct1 and cate cycle through 1 to 300, its date
// through 3650 days from the start day, and its update time is half a day after its date.
HandheldRecords FullSizeRecords() {
  HandheldRecords r;
  const TDateTime day = *EncodeDateTime({2020, 1, 1});
  for (int i = 1; i <= 300; ++i) {
    const std::string n = std::to_string(i);
    r.rates.push_back({i, "利率" + n, 0.0125});
    r.categories.push_back({(i << 16) + 1, "分类" + n, 0});
    r.prices.push_back({"6000" + n, "证券" + n, 12.34});
    r.stockRates.push_back({"费率" + n, 0.001, 0.002, 0.003, 0.004, 5});
    r.accounts.push_back({i, "账户" + n, "6225" + n, "银行", "95555", "1234",
                          static_cast<std::uint16_t>(i % 6 + 1), 1000.5});
    r.schedules.push_back({i, day, day + 365, day, 1, 2, 0, "计划备注" + n});
  }
  for (int i = 1; i <= 65535; ++i) {
    TransactionRecord t;
    t.id = i;
    t.tDate = day + i % 3650;
    t.updateTime = t.tDate + 0.5;
    t.acct1 = i % 300 + 1;
    t.cate = i % 300 + 1;
    t.sum1 = i * 0.25;
    t.pType = 1;
    t.tType = 1;
    t.description = "交易说明" + std::to_string(i);
    r.transactions.push_back(std::move(t));
  }
  return r;
}

// A blank book with the sync's tables, open on the current connection, and
// the full-size file beside it.
class Fixture {
 public:
  // Recreates a folder named by process ID and opens a fresh book in it. It adds the sync tables
  // and writes the full-size file as in.dat, throwing if the bytes cannot be built or written.
  Fixture() {
    dir_ = std::filesystem::temp_directory_path() /
           ("quillo-handheld-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    CreateEmptyDatabase(Path("lf.mdw"));
    CreateEmptyDatabase(Path("book.lf4"));
    connect_.SetWorkgroupFile(Path("lf.mdw"));
    connect_.SetDatabase(Path("book.lf4"));
    connect_.Open();
    current_ = &connect_;
    // CurrentConnection holds the address of current_, which points at connect_. The member must
    // therefore live as long as the fixture, and the destructor clears it before the close.
    CurrentConnection() = &current_;
    TLfQuery q;
    CreateSynTables(&connect_, q);

    HeaderImage header;
    header.SetVersion(0x12345679);
    header.SetSyncStamp(*DateTimeToSystemTime(*EncodeDateTime({2024, 5, 6, 7, 8, 9})));
    std::string bytes, error;
    if (!WriteHandheldBytes(header, FullSizeRecords(), {}, bytes, error) ||
        !WriteFileAtomically(Path("in.dat"), bytes)) {
      throw std::runtime_error("cannot write the benchmark file: " + error);
    }
    // The file's size is kept for the bytes rate of the import and export benchmarks.
    file_size_ = bytes.size();
  }
  ~Fixture() {
    CurrentConnection() = nullptr;
    connect_.Close();
    std::filesystem::remove_all(dir_);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::size_t FileSize() const { return file_size_; }

 private:
  std::filesystem::path dir_;
  TDBConnect connect_;
  TDBConnect* current_ = nullptr;
  std::size_t file_size_ = 0;
};

// A function-local static, built on the first call and shared by every benchmark, so the book and
// file are made once per process and destroyed at exit.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// A nonzero result throws, which ends the benchmark program.
void Check(std::int32_t result, const char* what) {
  if (result != 0) throw std::runtime_error(std::string(what) + " failed");
}

void BM_Import(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    // A new TPDADataFile per iteration, so each load starts without state from the one before.
    TPDADataFile file;
    Check(file.LoadFromFile(f.Path("in.dat"), 2), "import");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.FileSize()));
}

void BM_Export(benchmark::State& state) {
  Fixture& f = Shared();
  TPDADataFile file;
  // The file is loaded once outside the loop, so the loop times only the saves.
  Check(file.LoadFromFile(f.Path("in.dat"), 2), "import");
  for (auto _ : state) Check(file.SaveToFile(f.Path("out.dat")), "export");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.FileSize()));
}

void BM_ImportAndExport(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    TPDADataFile file;
    Check(file.LoadFromFile(f.Path("in.dat"), 2), "import");
    Check(file.SaveToFile(f.Path("out.dat")), "export");
  }
}

// The file alone, without the book: parsing and writing in memory.
void BM_ParseAndWriteInMemory(benchmark::State& state) {
  // The file is read once. The loop then parses and writes it again in memory only, without the
  // book.
  const auto bytes = ReadWholeFile(Shared().Path("in.dat"));
  for (auto _ : state) {
    HeaderImage header(*bytes);
    HandheldRecords records;
    ReadHandheldRecords(*bytes, header, records);
    std::string out, error;
    WriteHandheldBytes(header, records, {}, out, error);
    benchmark::DoNotOptimize(out.data());
  }
}

// Five fixed iterations for each benchmark, since one iteration handles the whole file.
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportAndExport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ParseAndWriteInMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
