/*
 * Test fixture that builds a private sandbox for end-to-end sync tests and drives the real
 * command-line tools inside it. SyncWorld points environment variables at fresh folders under
 * dir_, installs a desktop book, and then reaches the book, the handheld device file and the sync
 * tool only by running programs from QUILLO_BIN_DIR and parsing their JSON output. Handheld state
 * goes out through `quillo-handheld dump` and comes back through `build`. ReportSummary,
 * HandheldSummary and DesktopSummary reduce that JSON to sorted or ordered text lines that tests
 * can compare as whole lists.
 */
#include "e2e/sync_world.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/file_io.h"

namespace quillo::test {
namespace {

// Returns the path it was given so it can be used inline in the constructor's initializer list;
// folders are limited to the owner with mode 0700.
std::string NewFolder(const std::string& path) {
  std::filesystem::create_directories(path);
  ::chmod(path.c_str(), 0700);
  return path;
}

std::string Bin(const std::string& name) {
  return std::string(QUILLO_BIN_DIR) + "/" + name;
}

// A parse error is recorded as a non-fatal test failure that names `what` and shows the text. The
// empty object returned instead lets callers keep indexing without crashing.
Json ParseJson(const std::string& text, const std::string& what) {
  try {
    return Json::parse(text);
  } catch (const std::exception& error) {
    ADD_FAILURE() << what << " is no JSON: " << error.what() << "\n" << text;
    return Json::object();
  }
}

// Shortest decimal form of an amount, "-" for none.
std::string Num(const Json& value) {
  // Any non-number, including null or a missing key, prints as "-". Up to ten significant digits
  // are kept, so 3.0 prints "3" and 12.5 prints "12.5".
  if (!value.is_number()) return "-";
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", value.get<double>());
  return text;
}

// Missing keys and values of the wrong type give "" here and 0 in Int, so summaries never throw on
// sparse JSON.
std::string Text(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

long long Int(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_number() ? it->get<long long>() : 0;
}

}  // namespace

SyncWorld::SyncWorld()
    : registry_("QUILLO_REGISTRY", dir_.File("registry").c_str()),
      home_("QUILLO_HOME", NewFolder(dir_.File("home")).c_str()),
      temp_("TMPDIR", NewFolder(dir_.File("tmp")).c_str()),
      runtime_("XDG_RUNTIME_DIR", NewFolder(dir_.File("run")).c_str()),
      device_root_("QUILLO_DEVICE_ROOT", NewFolder(dir_.File("device")).c_str()),
      library_("QUILLO_RAPI_LIBRARY", Bin("libquillo-rapi.so").c_str()) {
  // The device tree needs its "My Documents" folder before any handheld file is built there.
  NewFolder(dir_.File("device/My Documents"));
  const ProgramRun install = Tool("quillo-book", {"install", dir_.File("install")});
  EXPECT_EQ(install.status, 0) << install.err;
  // The book path is fixed by the install layout under `install/Data`.
  book_ = dir_.File("install/Data/我的家.lf4");
  // Removes category rows of CType 1 and 2 from the freshly installed book before any test runs.
  const ProgramRun trim =
      Tool("quillo-book", {"sql", book_, "delete from TBCategory where CType in (1,2)"});
  EXPECT_EQ(trim.status, 0) << trim.err;
}

SyncWorld::~SyncWorld() = default;

ProgramRun SyncWorld::Tool(const std::string& name, const std::vector<std::string>& args,
                           const std::string& input) {
  // The tool binary is argv[0], followed by the caller's arguments; `input` is passed to
  // RunProgram unchanged.
  std::vector<std::string> argv{Bin(name)};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, input);
}

std::string SyncWorld::DeviceFile() const {
  return dir_.File("device/My Documents/LARKF.DAT");
}

void SyncWorld::PutHandheld(const std::string& json) {
  const std::string source = dir_.File("handheld.json");
  WriteFile(source, json);
  const ProgramRun build = Tool("quillo-handheld", {"build", source, DeviceFile()});
  // ASSERT here ends only this helper, so callers continue after a failed build unless they check
  // for failures themselves.
  ASSERT_EQ(build.status, 0) << build.err;
}

Json SyncWorld::Handheld() {
  const ProgramRun dump = Tool("quillo-handheld", {"dump", DeviceFile()});
  EXPECT_EQ(dump.status, 0) << dump.err;
  return ParseJson(dump.out, "the handheld file");
}

// Round-trips the device file: dump to JSON, let the caller change it, then build a new file from
// the result.
void SyncWorld::EditHandheld(const std::function<void(Json&)>& edit) {
  Json handheld = Handheld();
  edit(handheld);
  // The handheld program lays its file out anew; the notes follow the
  // sections wherever they end.
  handheld.erase("noteAreaOffset");
  PutHandheld(handheld.dump());
}

Json SyncWorld::Desktop() {
  const ProgramRun ledger = Tool("quillo-book", {"ledger", book_});
  EXPECT_EQ(ledger.status, 0) << ledger.err;
  return ParseJson(ledger.out, "the desktop ledger");
}

Json SyncWorld::BookRows(const std::string& select) {
  const ProgramRun rows = Tool("quillo-book", {"sql", "--json", book_, select});
  EXPECT_EQ(rows.status, 0) << rows.err;
  return ParseJson(rows.out, select);
}

// Unlike BookRows, a failing query records no test failure and yields a null Json, so tests can
// probe tables or columns that may not exist.
Json SyncWorld::BookRowsIfAny(const std::string& select) {
  const ProgramRun rows = Tool("quillo-book", {"sql", "--json", book_, select});
  return rows.status == 0 ? ParseJson(rows.out, select) : Json();
}

// Rewrites each non-blank line, a JSON object, replacing an "id" that begins with "@" with the
// real desktop id of the item named after the "@". For example, {"kind":"account","id":"@Cash"}
// gets the id of the first account whose name is "Cash". Blank lines are dropped and every object
// is dumped again on its own line.
std::string SyncWorld::ResolveIds(const std::string& lines) {
  std::istringstream in(lines);
  std::string line, out;
  Json desktop;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    Json entry = ParseJson(line, "a desktop line");
    const auto id = entry.find("id");
    if (id != entry.end() && id->is_string() && id->get<std::string>().rfind('@', 0) == 0) {
      // The ledger is read at most once, and only when some line uses a reference, so names
      // resolve against the book as it was before this batch is applied.
      if (desktop.is_null()) desktop = Desktop();
      const std::string key = id->get<std::string>().substr(1);
      const std::string kind = Text(entry, "kind");
      // Any kind other than transaction, account or category is looked up among securities by
      // code.
      const char* list = kind == "transaction" ? "transactions"
                         : kind == "account"   ? "accounts"
                         : kind == "category"  ? "categories"
                                               : "securities";
      const char* field = kind == "transaction" ? "description"
                          : kind == "security"  ? "code"
                                                : "name";
      const auto& items = desktop[list];
      const auto found = std::find_if(items.begin(), items.end(),
                                      [&](const Json& item) { return Text(item, field) == key; });
      EXPECT_NE(found, items.end()) << "no desktop " << kind << " " << key;
      // An unmatched reference is reported but left as "@name" in the output.
      if (found != items.end()) *id = (*found)["id"];
    }
    out += entry.dump() + "\n";
  }
  return out;
}

void SyncWorld::ApplyDesktop(const std::string& lines) {
  // "-" goes to the tool with the resolved lines as its input.
  const ProgramRun apply = Tool("quillo-book", {"ledger-apply", book_, "-"}, ResolveIds(lines));
  ASSERT_EQ(apply.status, 0) << apply.err << apply.out;
}

ProgramRun SyncWorld::Sync(const std::vector<std::string>& args, bool failing_send) {
  // SyncWithLibrary swaps the device library and then calls back into Sync, which adds the --book
  // arguments itself.
  if (failing_send) return SyncWithLibrary(QUILLO_RAPI_SHORT_WRITES_LIBRARY, args);
  std::vector<std::string> all{"--book", book_};
  all.insert(all.end(), args.begin(), args.end());
  return Tool("quillo-sync-cli", all);
}

ProgramRun SyncWorld::SyncReporting(const std::vector<std::string>& args, Json& report,
                                    bool failing_send) {
  const std::string file = dir_.File("report.json");
  // Removing the old report first means a run that writes none yields a null report rather than
  // the previous run's.
  std::remove(file.c_str());
  std::vector<std::string> all = args;
  all.insert(all.end(), {"--report", file});
  ProgramRun run = Sync(all, failing_send);
  const std::optional<std::string> text = ReadWholeFile(file);
  report = text ? ParseJson(*text, "the report") : Json();
  return run;
}

void SyncWorld::ExecBook(const std::string& statement) {
  const ProgramRun run = Tool("quillo-book", {"sql", book_, statement});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
}

std::vector<std::string> ReportSummary(const Json& report) {
  std::vector<std::string> lines;
  for (const char* side : {"desktop", "handheld"}) {
    for (const char* kind : {"accounts", "categories", "transactions"}) {
      const Json& c = report[side][kind];
      // Counters that are all zero are omitted; otherwise a line reads like "desktop accounts +1
      // ~0 -2".
      if (Int(c, "created") == 0 && Int(c, "changed") == 0 && Int(c, "deleted") == 0) continue;
      lines.push_back(std::string(side) + " " + kind + " +" + std::to_string(Int(c, "created")) +
                      " ~" + std::to_string(Int(c, "changed")) + " -" +
                      std::to_string(Int(c, "deleted")));
    }
  }
  if (Int(report, "pairsReset") != 0) {
    lines.push_back("pairsReset " + std::to_string(Int(report, "pairsReset")));
  }
  for (const Json& row : report["skipped"]) {
    lines.push_back("skipped " + std::to_string(Int(row, "handheldId")) + " " + Text(row, "why"));
  }
  auto version = [](const Json& v) {
    return Text(v, "date") + " " + Num(v["amount"]) + " '" + Text(v, "description") + "'";
  };
  for (const Json& c : report["conflicts"]) {
    lines.push_back("conflict " + version(c["desktop"]) + " | " + version(c["handheld"]) + " " +
                    Text(c, "winner"));
  }
  return lines;
}

ProgramRun SyncWorld::SyncWithLibrary(const std::string& library,
                                      const std::vector<std::string>& args) {
  // The variable keeps the other library only while this call runs, which covers the whole sync
  // process.
  ScopedEnv device_library("QUILLO_RAPI_LIBRARY", library.c_str());
  return Sync(args);
}

std::string SyncWorld::WorkingFile(const std::string& name) const {
  return dir_.File("home/" + name);
}

std::vector<std::string> HandheldSummary(const Json& handheld) {
  std::vector<std::string> lines;
  std::map<long long, std::string> category_path, account_name;
  std::map<long long, std::string> word_name;
  // First pass collects every category name keyed by its own 16-bit word, so a subcategory listed
  // before its parent still finds the parent's name.
  for (const Json& c : handheld["categories"]) {
    const auto id = static_cast<std::uint32_t>(Int(c, "id"));
    // A nonzero low half marks a subcategory keyed by that half; otherwise the high half is the
    // top-level word. So 0x00030000 is top-level word 3, and 0x00030005 is word 5 under parent
    // word 3, shown as "Parent/Name", or "?/Name" if word 3 is unknown.
    word_name[(id & 0xFFFF) != 0 ? (id & 0xFFFF) : (id >> 16)] = Text(c, "name");
  }
  for (const Json& c : handheld["categories"]) {
    const auto id = static_cast<std::uint32_t>(Int(c, "id"));
    const bool sub = (id & 0xFFFF) != 0;
    const std::string path =
        sub ? (word_name.count(id >> 16) ? word_name[id >> 16] : "?") + "/" + Text(c, "name")
            : Text(c, "name");
    category_path[sub ? (id & 0xFFFF) : (id >> 16)] = path;
    lines.push_back("分类 " + path + " " + std::to_string(Int(c, "type")));
  }
  for (const Json& a : handheld["accounts"]) {
    account_name[Int(a, "id")] = Text(a, "name");
    lines.push_back("账户 " + Text(a, "name") + " " + std::to_string(Int(a, "type")) + " " +
                    Num(a["balance"]));
  }
  auto account = [&](long long id) {
    return id == 0                  ? std::string("-")
           : account_name.count(id) ? account_name[id]
                                    : "#" + std::to_string(id);
  };
  // Transactions are copied and sorted by id so the summary order does not depend on the order of
  // the file's sections.
  std::vector<Json> transactions(handheld["transactions"].begin(), handheld["transactions"].end());
  std::sort(transactions.begin(), transactions.end(),
            [](const Json& a, const Json& b) { return Int(a, "id") < Int(b, "id"); });
  for (const Json& t : transactions) {
    // tType and pType combine into one code, so tType 1 with pType 3 gives 103.
    const long long code = Int(t, "tType") * 100 + Int(t, "pType");
    const long long cate = Int(t, "cate");
    // Category ids are turned into paths only for codes 1 and 2; any other code prints the raw
    // cate number.
    const std::string category = (code == 1 || code == 2) && category_path.count(cate)
                                     ? category_path[cate]
                                     : std::to_string(cate);
    // Only the first ten characters of tDate are kept.
    std::string line = Text(t, "tDate").substr(0, 10) + " " + std::to_string(code) + " " +
                       account(Int(t, "acct1")) + ">" + account(Int(t, "acct2")) + " " + category +
                       " " + Num(t["sum1"]) + "/" + Num(t["sum2"]);
    // Security details are added for codes 100 to 109 except 103.
    if (Int(t, "tType") == 1 && code != 103 && code < 110) {
      line += " " + Text(t, "secuCode") + " " + std::to_string(Int(t, "quantity")) + "@" +
              Num(t["price"]) + " c" + Num(t["commission"]) + " f" + Num(t["fee"]);
    }
    lines.push_back(line + " '" + Text(t, "description") + "'");
  }
  return lines;
}

std::vector<std::string> DesktopSummary(const Json& desktop) {
  std::vector<std::string> lines;
  std::map<long long, std::string> category_path, account_name, security_code;
  std::map<long long, std::string> category_name;
  // Names are gathered first so a parent listed after its child still resolves; an unknown parent
  // id reads as an empty name, giving "/Name".
  for (const Json& c : desktop["categories"]) category_name[Int(c, "id")] = Text(c, "name");
  for (const Json& c : desktop["categories"]) {
    const long long type = Int(c, "type");
    const long long parent = Int(c, "parent");
    const std::string path =
        parent > 0 ? category_name[parent] + "/" + Text(c, "name") : Text(c, "name");
    category_path[Int(c, "id")] = path;
    // Paths are kept for every category so transactions can name any of them, but only types 1 and
    // 2 are listed.
    if (type == 1 || type == 2) lines.push_back("分类 " + path + " " + std::to_string(type));
  }
  for (const Json& a : desktop["accounts"]) {
    account_name[Int(a, "id")] = Text(a, "name");
    lines.push_back("账户 " + Text(a, "name") + " " + std::to_string(Int(a, "type")) + " " +
                    std::to_string(Int(a, "currency")) + " " + Num(a["balance"]));
  }
  for (const Json& s : desktop["securities"]) security_code[Int(s, "id")] = Text(s, "code");
  auto name_of = [](std::map<long long, std::string>& names, long long id) {
    // Id 0 prints as "-", and an id with no known name as "#id".
    return id == 0 ? std::string("-") : names.count(id) ? names[id] : "#" + std::to_string(id);
  };
  for (const Json& t : desktop["transactions"]) {
    std::string line = Text(t, "date") + " " + std::to_string(Int(t, "type")) + " " +
                       name_of(account_name, Int(t, "account")) + ">" +
                       name_of(account_name, Int(t, "toAccount")) + " " +
                       name_of(category_path, Int(t, "category")) + " " + Num(t["amount"]);
    if (Int(t, "security") != 0) {
      // The security line's cost shows the holding's recalculation.
      const Json& lines = t["lines"];
      line += " " + name_of(security_code, Int(t, "security")) + " " + Num(t["quantity"]) + "@" +
              Num(t["price"]) + " c" + Num(t["commission"]) + " f" + Num(t["fee"]) + " cost " +
              (lines.is_array() && !lines.empty() ? Num(lines[0]["cost"]) : "-");
    }
    lines.push_back(line + " '" + Text(t, "description") + "'");
  }
  return lines;
}

// Returns a reference into `handheld`, so an EditHandheld callback can change the first
// transaction with this description in place.
Json& HandheldTransaction(Json& handheld, const std::string& description) {
  for (Json& t : handheld["transactions"]) {
    if (Text(t, "description") == description) return t;
  }
  ADD_FAILURE() << "no handheld transaction " << description;
  // On a miss, writes go to a shared static object that is emptied again on every miss and never
  // reaches `handheld`.
  static Json none;
  none = Json::object();
  return none;
}

}  // namespace quillo::test
