// Any byte string as a handheld file: the header read, the stamp conversion
// and the full read must never crash or read outside the input. A file that
// reads must also survive a write and a second read unchanged: writing what
// was read, reading it again and writing again gives the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "handheld/handheld_file.h"

using namespace quillo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly `size` bytes, so that AddressSanitizer catches any read
  // past the end.
  const std::string file(reinterpret_cast<const char*>(data), size);
  const HeaderImage header(file);
  (void)SystemTimeToDateTime(header.SyncStamp());
  HandheldRecords records;
  if (ReadHandheldRecords(file, header, records).status != FileReadStatus::kOk) return 0;

  HeaderImage first_header = header;
  std::string first, error;
  if (!WriteHandheldBytes(first_header, records, {}, first, error)) return 0;
  HandheldRecords again;
  if (ReadHandheldRecords(first, HeaderImage(first), again).status != FileReadStatus::kOk) {
    std::abort();
  }
  HeaderImage second_header = HeaderImage(first);
  std::string second;
  if (!WriteHandheldBytes(second_header, again, {}, second, error) || second != first) {
    std::abort();
  }
  return 0;
}
