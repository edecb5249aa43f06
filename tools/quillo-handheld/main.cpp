// quillo-handheld: the handheld ledger file as JSON and back, and the import
// and export against a book. Stands in for the handheld program in tests and
// in the demo.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "book/db_connect.h"
#include "book/lf_query.h"
#include "handheld/handheld_file.h"
#include "handheld/handheld_json.h"
#include "handheld/pda_data_file.h"
#include "platform/file_io.h"
#include "sync/staging_tables.h"
#include "tool_help_text.h"

namespace {

using namespace quillo;

// Prints the four forms on stderr and returns 2.
int Usage() {
  std::fprintf(stderr,
               "usage: quillo-handheld dump FILE\n"
               "       quillo-handheld build JSON FILE\n"
               "       quillo-handheld stage [--workgroup FILE] BOOK FILE\n"
               "       quillo-handheld restage [--workgroup FILE] BOOK IN OUT\n"
               "Try 'quillo-handheld --help' for more information.\n");
  return 2;
}

// Reports on stderr and returns 1, the status of every failure after parsing.
int Fail(const std::string& message) {
  std::fprintf(stderr, "quillo-handheld: %s\n", message.c_str());
  return 1;
}

// Whether `output` names a file that is also one of `inputs` (the same file
// through another name, a link or a hard link counts). Writing it would
// replace an input with the output.
bool SameFileAsAnInput(const std::string& output, const std::vector<std::string>& inputs) {
  // Errors are swallowed and count as "not the same", so an output file that does not exist yet is
  // never refused.
  std::error_code ec;
  for (const std::string& input : inputs) {
    // Empty inputs, such as a workgroup that was not given, are skipped.
    if (!input.empty() && std::filesystem::equivalent(output, input, ec)) return true;
  }
  return false;
}

int RefuseSameFile(const std::string& output) {
  return Fail("refusing to write " + output + ": it is the same file as an input");
}

// Parses the header, then the records, then writes the JSON to stdout without a trailing newline.
int Dump(const std::string& path) {
  const auto file = ReadWholeFile(path);
  if (!file) return Fail("cannot read " + path);
  const HeaderImage header(*file);
  HandheldRecords records;
  const FileReadResult read = ReadHandheldRecords(*file, header, records);
  if (read.status != FileReadStatus::kOk) return Fail(path + ": " + read.message);
  std::string json, error;
  if (!HandheldToJson(header, records, json, error)) return Fail(path + ": " + error);
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}

int Build(const std::string& json_path, const std::string& path) {
  // Checked before anything is read, so writing never clobbers the JSON source.
  if (SameFileAsAnInput(path, {json_path})) return RefuseSameFile(path);
  const auto json = ReadWholeFile(json_path);
  if (!json) return Fail("cannot read " + json_path);
  HeaderImage header;
  HandheldRecords records;
  FileLayout layout;
  std::string bytes, error;
  if (!HandheldFromJson(*json, header, records, layout, error)) {
    return Fail(json_path + ": " + error);
  }
  if (!WriteHandheldBytes(header, records, layout, bytes, error)) {
    return Fail(json_path + ": " + error);
  }
  // The output file is touched only after both conversions have succeeded.
  if (!WriteFileAtomically(path, bytes)) return Fail("cannot write " + path);
  return 0;
}

// The workgroup file of an installation: <install>/Program/lf.mdw, where the
// book lies in <install>/Data (the rule quillo-book follows too).
std::string DefaultWorkgroup(const std::string& book) {
  // Errors are swallowed; /x/Data/b.mdb gives /x/Program/lf.mdw.
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(book, ec);
  return (abs.parent_path().parent_path() / "Program" / "lf.mdw").string();
}

// The book open on the current connection, with the sync's tables present.
class OpenBook {
 public:
  // The connection is opened before it becomes current, and the previous current connection is
  // kept in saved_ for the destructor; failures to open propagate to main.
  OpenBook(const std::string& book, const std::string& workgroup) {
    connect_.SetWorkgroupFile(!workgroup.empty() ? workgroup : DefaultWorkgroup(book));
    connect_.SetDatabase(book);
    connect_.Open();
    current_ = &connect_;
    saved_ = CurrentConnection();
    CurrentConnection() = &current_;
    TLfQuery query;
    CreateSynTables(&connect_, query);
  }
  ~OpenBook() {
    // The previous connection becomes current again before this one closes.
    CurrentConnection() = saved_;
    connect_.Close();
  }
  OpenBook(const OpenBook&) = delete;
  OpenBook& operator=(const OpenBook&) = delete;

 private:
  TDBConnect connect_;
  TDBConnect* current_ = nullptr;
  TDBConnect** saved_ = nullptr;
};

int Stage(const std::string& workgroup, const std::string& book, const std::string& path) {
  OpenBook open(book, workgroup);
  TPDADataFile file;
  // A nonzero result is printed on stdout and the exit status is 1.
  const std::int32_t result = file.LoadFromFile(path, 2);
  if (result != 0) {
    std::printf("%d\n", result);
    return 1;
  }
  return 0;
}

int Restage(const std::string& workgroup, const std::string& book, const std::string& in,
            const std::string& out) {
  // The output is checked against the book, the input, the given workgroup and the default
  // workgroup before the book is opened.
  if (SameFileAsAnInput(out, {book, in, workgroup, DefaultWorkgroup(book)})) {
    return RefuseSameFile(out);
  }
  OpenBook open(book, workgroup);
  TPDADataFile file;
  std::int32_t result = file.LoadFromFile(in, 2);
  // The save runs only after a successful load, and whichever code failed is printed.
  if (result == 0) result = file.SaveToFile(out);
  if (result != 0) {
    std::printf("%d\n", result);
    return 1;
  }
  return 0;
}

int Run(const std::vector<std::string>& all) {
  // --help counts only as the sole argument.
  if (all.size() == 1 && all[0] == "--help") {
    std::fputs(kToolHelpText, stdout);
    return 0;
  }
  std::string workgroup;
  std::vector<std::string> args;
  // --workgroup and its value may appear anywhere and are removed before dispatch.
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] == "--workgroup" && i + 1 < all.size()) {
      workgroup = all[++i];
    } else {
      args.push_back(all[i]);
    }
  }
  // Each command is chosen by its name and an exact argument count; anything else gets the usage
  // text.
  if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
  if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2]);
  if (args.size() == 3 && args[0] == "stage") return Stage(workgroup, args[1], args[2]);
  if (args.size() == 4 && args[0] == "restage") {
    return Restage(workgroup, args[1], args[2], args[3]);
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  // Exceptions, such as a book that fails to open, end with a message on stderr and status 1.
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
