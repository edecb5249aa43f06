// The ledger's kind of work on a book: distinct literal insert, select and
// update statements inside one transaction, through TLfQuery (dialect
// translation, value rules, row sets) and through raw SQLite, with a fresh
// prepare for every literal statement and with re-bound prepared statements.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "book/db_connect.h"
#include "book/lf_query.h"

namespace {

using namespace quillo;

// The tables in the form TLfQuery takes, created through q.ExecSQL by LfQueryWork and
// RowSetAppendWork. kRawTables below declares the same columns in the same order with SQLite's own
// types, so all four runs write rows of the same shape.
const char* const kTables[] = {
    "create table TBTransaction (ID AUTOINCREMENT primary key, TransType integer, TDate datetime, "
    "Price currency, Description text(255), AcctNo1 integer, Sum1 currency)",
    "create table TBStatement (ID AUTOINCREMENT primary key, TransID integer, AcctID integer, "
    "Amount currency, TransDate datetime, Description text(100))",
};

// The same tables as SQLite declares them for the raw runs.
const char* const kRawTables[] = {
    "create table TBTransaction (ID INTEGER PRIMARY KEY AUTOINCREMENT, TransType INTEGER, TDate "
    "DATETIME, Price CURRENCY, Description TEXT, AcctNo1 INTEGER, Sum1 CURRENCY)",
    "create table TBStatement (ID INTEGER PRIMARY KEY AUTOINCREMENT, TransID INTEGER, AcctID "
    "INTEGER, Amount CURRENCY, TransDate DATETIME, Description TEXT)",
};

// Builds a path in the system temporary folder from `name` and the process ID, so that two
// benchmark processes running at once never share a file. For example, "bench_raw_" with process
// 4242 gives <tmp>/bench_raw_4242.lf4. A file left at that path by an earlier run is deleted, so
// CreateEmptyDatabase or sqlite3_open starts from nothing.
std::string TempBook(const char* name) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            (std::string(name) + std::to_string(getpid()) + ".lf4"))
                               .string();
  std::filesystem::remove(path);
  return path;
}

// One unit of work: 5 statements, every one with its own literal values.
void LfQueryWork(benchmark::State& state) {
  const std::string book = TempBook("bench_lfquery_");
  const std::string workgroup = TempBook("bench_workgroup_");
  // Both files are created empty and given to the connection before Open.
  CreateEmptyDatabase(workgroup);
  CreateEmptyDatabase(book);
  TDBConnect connect;
  connect.SetWorkgroupFile(workgroup);
  connect.SetDatabase(book);
  connect.Open();
  TBaseQuery q;
  q.SetConnection(&connect);
  // Tables are made before the transaction and the timed loop, so the loop sees only the five data
  // statements.
  for (const char* sql : kTables) q.ExecSQL(sql);
  // One transaction spans every iteration and is committed only after the loop, so no timed
  // statement pays for a commit. The raw runs do the same with BEGIN and COMMIT.
  connect.BeginTrans();
  // n makes each iteration's literals distinct. With n = 7 the insert carries Price 7.25,
  // Description "工资 7", AcctNo1 7 and Sum1 7.5, so no two iterations send the same text.
  long n = 0;
  for (auto _ : state) {
    ++n;
    const std::string id = std::to_string(n);
    // The date inside #...# and the double-quoted strings are in the dialect's form and are left
    // to TLfQuery's translation. RawLiteralWork writes 45322.0 and single quotes instead.
    q.ExecSQL(
        "Insert into TBTransaction (TransType,TDate,Price,Description,AcctNo1,Sum1) values "
        "(1,#2024-01-31#," +
        id + ".25,\"工资 " + id + "\"," + id + "," + id + ".5)");
    // On this fresh book, inside the one open transaction, Max(ID) is the row inserted just above.
    // Its text is spliced as the key into the next three statements.
    const std::string key = q.LookupString("select Max(ID) as MID from TBTransaction", "MID");
    q.ExecSQL("Insert into TBStatement (TransID,AcctID,Amount,TransDate,Description) values(" +
              key + ",1," + id + ".5,\"2024-01-31\",\"x" + id + "\")");
    q.ExecSQL("Update TBTransaction set Description=\"changed " + id + "\",Sum1=" + id +
              ".75 where ID=" + key);
    // The row set is reopened on the statement row just inserted, and its Amount is read as
    // currency. DoNotOptimize keeps that read from being dropped.
    q.OpenSQL("select * from TBStatement where ID=" + key);
    benchmark::DoNotOptimize(q.FieldByName("Amount")->AsCurrency());
  }
  connect.CommitTrans();
  // Five items per iteration, one per statement (the Max lookup included), so the items rate
  // compares per statement with the raw runs.
  state.SetItemsProcessed(state.iterations() * 5);
  connect.Close();
  std::filesystem::remove(book);
  std::filesystem::remove(workgroup);
}
BENCHMARK(LfQueryWork)->Unit(benchmark::kMicrosecond);

// Rows appended through one open row set, as an import stages a file: every
// row assigns the same fields and is posted (written, read back) on its own.
void RowSetAppendWork(benchmark::State& state) {
  const std::string book = TempBook("bench_rowset_");
  const std::string workgroup = TempBook("bench_workgroup_");
  CreateEmptyDatabase(workgroup);
  CreateEmptyDatabase(book);
  TDBConnect connect;
  connect.SetWorkgroupFile(workgroup);
  connect.SetDatabase(book);
  connect.Open();
  TBaseQuery q;
  q.SetConnection(&connect);
  for (const char* sql : kTables) q.ExecSQL(sql);
  connect.BeginTrans();
  // The row set stays open over every iteration. The field pointers below are looked up once and
  // reused for each appended row, so the loop times only Append, the assignments and Post.
  q.OpenSQL("select * from TBTransaction");
  TField* type = q.FieldByName("TransType");
  TField* date = q.FieldByName("TDate");
  TField* price = q.FieldByName("Price");
  TField* description = q.FieldByName("Description");
  TField* acct = q.FieldByName("AcctNo1");
  TField* sum = q.FieldByName("Sum1");
  long n = 0;
  for (auto _ : state) {
    ++n;
    q.Append();
    type->SetAsInteger(1);
    // The day offset cycles through 3650 values: n = 3651 gives the same date as n = 1.
    date->SetAsDateTime(45322.0 + static_cast<double>(n % 3650));
    // Price grows by 2500 raw currency units per row.
    price->SetAsCurrency(Currency::FromRaw(n * 2500));
    description->SetAsString("工资 " + std::to_string(n));
    // AcctNo1 cycles through 0 to 299.
    acct->SetAsInteger(n % 300);
    sum->SetAsFloat(static_cast<double>(n) * 0.5);
    q.Post();
  }
  // The row set is closed before the commit and the connection close.
  q.Close();
  connect.CommitTrans();
  state.SetItemsProcessed(state.iterations());
  connect.Close();
  std::filesystem::remove(book);
  std::filesystem::remove(workgroup);
}
BENCHMARK(RowSetAppendWork)->Unit(benchmark::kMicrosecond);

// Runs SQL through sqlite3_exec with no row callback and no error message buffer.
void Exec(sqlite3* db, const std::string& sql) {
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// The same work with a literal statement prepared, stepped and finalized
// for each step.
void RawLiteralWork(benchmark::State& state) {
  const std::string book = TempBook("bench_raw_");
  sqlite3* db = nullptr;
  sqlite3_open(book.c_str(), &db);
  for (const char* sql : kRawTables) Exec(db, sql);
  Exec(db, "BEGIN");
  long n = 0;
  for (auto _ : state) {
    ++n;
    const std::string id = std::to_string(n);
    // Prepares, steps until no more rows and finalizes, so each statement is compiled anew. When
    // `read` is set it touches every column of every row and keeps the text of column 0 of the
    // first row. Otherwise, or when no row comes back, it returns an empty string. For SELECT
    // max(ID) the single row yields the new ID as text, for example "7".
    auto run = [&](const std::string& sql, bool read) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
      std::string first;
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (read) {
          for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            benchmark::DoNotOptimize(sqlite3_column_value(stmt, i));
          const unsigned char* t = sqlite3_column_text(stmt, 0);
          if (first.empty() && t) first = reinterpret_cast<const char*>(t);
        }
      }
      sqlite3_finalize(stmt);
      return first;
    };
    // The date is written as the number 45322.0 with single-quoted strings, where LfQueryWork
    // leaves the dialect's form to TLfQuery.
    run("INSERT INTO TBTransaction (TransType,TDate,Price,Description,AcctNo1,Sum1) VALUES "
        "(1,45322.0," +
            id + ".25,'工资 " + id + "'," + id + "," + id + ".5)",
        false);
    const std::string key = run("SELECT max(ID) AS MID FROM TBTransaction", true);
    run("INSERT INTO TBStatement (TransID,AcctID,Amount,TransDate,Description) VALUES (" + key +
            ",1," + id + ".5,45322.0,'x" + id + "')",
        false);
    run("UPDATE TBTransaction SET Description='changed " + id + "',Sum1=" + id +
            ".75 WHERE ID=" + key,
        false);
    run("SELECT * FROM TBStatement WHERE ID=" + key, true);
  }
  // The single BEGIN opened before the loop is closed here.
  Exec(db, "COMMIT");
  state.SetItemsProcessed(state.iterations() * 5);
  sqlite3_close(db);
  std::filesystem::remove(book);
}
BENCHMARK(RawLiteralWork)->Unit(benchmark::kMicrosecond);

// For reference: the same work with five statements prepared once and
// re-bound.
void RawPreparedWork(benchmark::State& state) {
  const std::string book = TempBook("bench_prepared_");
  sqlite3* db = nullptr;
  sqlite3_open(book.c_str(), &db);
  for (const char* sql : kRawTables) Exec(db, sql);
  Exec(db, "BEGIN");
  // All five statements are prepared once before the loop. Each iteration only binds, steps and
  // resets them.
  sqlite3_stmt *ins = nullptr, *max = nullptr, *ins2 = nullptr, *upd = nullptr, *sel = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO TBTransaction (TransType,TDate,Price,Description,AcctNo1,Sum1) "
                     "VALUES (1,45322.0,?,?,?,?)",
                     -1, &ins, nullptr);
  sqlite3_prepare_v2(db, "SELECT max(ID) FROM TBTransaction", -1, &max, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO TBStatement (TransID,AcctID,Amount,TransDate,Description) "
                     "VALUES (?,1,?,45322.0,?)",
                     -1, &ins2, nullptr);
  sqlite3_prepare_v2(db, "UPDATE TBTransaction SET Description=?,Sum1=? WHERE ID=?", -1, &upd,
                     nullptr);
  sqlite3_prepare_v2(db, "SELECT * FROM TBStatement WHERE ID=?", -1, &sel, nullptr);
  long n = 0;
  for (auto _ : state) {
    ++n;
    const std::string text = "工资 " + std::to_string(n);
    // Bind indexes are 1-based, in the order of the ? marks: Price, Description, AcctNo1, Sum1.
    sqlite3_bind_double(ins, 1, n + 0.25);
    sqlite3_bind_text(ins, 2, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(ins, 3, n);
    sqlite3_bind_double(ins, 4, n + 0.5);
    sqlite3_step(ins);
    // Reset after each step lets the statement run again. Its bindings stay until they are bound
    // anew.
    sqlite3_reset(ins);
    // The one row of max(ID) is stepped, and column 0 is read before the reset.
    sqlite3_step(max);
    const sqlite3_int64 key = sqlite3_column_int64(max, 0);
    sqlite3_reset(max);
    sqlite3_bind_int64(ins2, 1, key);
    sqlite3_bind_double(ins2, 2, n + 0.5);
    // SQLITE_TRANSIENT has SQLite copy the text during the bind, so `text` may go away at the end
    // of the iteration.
    sqlite3_bind_text(ins2, 3, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(ins2);
    sqlite3_reset(ins2);
    sqlite3_bind_text(upd, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(upd, 2, n + 0.75);
    sqlite3_bind_int64(upd, 3, key);
    sqlite3_step(upd);
    sqlite3_reset(upd);
    sqlite3_bind_int64(sel, 1, key);
    while (sqlite3_step(sel) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(sel); ++i)
        benchmark::DoNotOptimize(sqlite3_column_value(sel, i));
    }
    sqlite3_reset(sel);
  }
  // Every statement is finalized before COMMIT and close. sqlite3_close returns SQLITE_BUSY and
  // keeps the connection open while prepared statements remain.
  for (sqlite3_stmt* s : {ins, max, ins2, upd, sel}) sqlite3_finalize(s);
  Exec(db, "COMMIT");
  state.SetItemsProcessed(state.iterations() * 5);
  sqlite3_close(db);
  std::filesystem::remove(book);
}
BENCHMARK(RawPreparedWork)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
