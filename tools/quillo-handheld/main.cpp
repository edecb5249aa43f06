// quillo-handheld: the handheld ledger file as JSON and back, and the import
// and export against a book. Stands in for the handheld program in tests and
// in the demo.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "handheld/handheld_file.h"
#include "handheld/handheld_json.h"
#include "platform/file_io.h"

namespace {

using namespace quillo;

int Usage() {
  std::fprintf(stderr,
               "usage: quillo-handheld dump FILE\n"
               "       quillo-handheld build JSON FILE\n");
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "quillo-handheld: %s\n", message.c_str());
  return 1;
}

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
  if (!WriteFileAtomically(path, bytes)) return Fail("cannot write " + path);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
  if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2]);
  return Usage();
}
