// Any text as the JSON form of a handheld file: it is refused with a message,
// or the file built from it reads back and dumps without error.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "handheld/handheld_json.h"

using namespace quillo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  HeaderImage header;
  HandheldRecords records;
  FileLayout layout;
  std::string error;
  if (!HandheldFromJson(text, header, records, layout, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::string file;
  if (!WriteHandheldBytes(header, records, layout, file, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const HeaderImage read_header(file);
  HandheldRecords read_records;
  if (ReadHandheldRecords(file, read_header, read_records).status != FileReadStatus::kOk) {
    std::abort();
  }
  std::string json;
  if (!HandheldToJson(read_header, read_records, json, error)) std::abort();
  return 0;
}
