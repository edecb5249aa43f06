/*
 * Stores and compares the handheld ledger's stamp and the last run time as numeric text in
 * SynSettings. It also empties the pair tables when the handheld file's stamp no longer matches
 * the stored one. Both values go through the same text reading and writing.
 * ResetMappingsOnStampChange reads the stored stamp only after checking the file version.
 */
#include "sync/sync_stamp.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "handheld/handheld_layout.h"
#include "platform/format.h"
#include "sync/query_fields.h"
#include "sync/sync_settings.h"

namespace quillo {
namespace {

// One millisecond as a fraction of a day, which has 86,400,000 milliseconds.
constexpr double kOneMillisecond = 1.0 / 86400000.0;

// The stored text as a number: surrounding blanks ignored, anything else that
// is not a finite decimal number reads as 0.
double StampFromText(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  const auto last = text.find_last_not_of(' ');
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
  // The whole trimmed text must parse: ' 3.5 ' reads 3.5, while '3.5x' reads 0.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return 0;
  return value;
}

// A value as a statement writes it: 15 significant digits, a period.
std::string NumberLiteral(double value) {
  return Format("%g", {value});
}

}  // namespace

double ReadSyncStamp(TLfQuery& query) {
  const std::optional<std::string> content = ReadSyncSetting(query, kSyncStampRow);
  return content ? StampFromText(*content) : -1;
}

void WriteSyncStamp(TLfQuery& query, double stamp) {
  WriteSyncSetting(query, kSyncStampRow, NumberLiteral(stamp));
}

std::optional<TDateTime> ReadLastRunTime(TLfQuery& query) {
  const std::optional<std::string> content = ReadSyncSetting(query, kLastRunRow);
  if (!content) return std::nullopt;
  const double time = StampFromText(*content);
  // A stored 0, or text that reads as 0, counts as no run.
  if (time == 0) return std::nullopt;
  return time;
}

void WriteLastRunTime(TLfQuery& query, TDateTime time) {
  WriteSyncSetting(query, kLastRunRow, NumberLiteral(time));
}

bool SameSyncStamp(double a, double b) {
  return std::fabs(a - b) < kOneMillisecond;
}

bool ResetMappingsOnStampChange(TLfQuery& query, std::uint32_t file_version,
                                TDateTime handheld_stamp, std::size_t* dropped_pairs) {
  // Only files above the oldest format carry a stamp.
  if (file_version <= kMinFileVersion) return false;
  const double stored = ReadSyncStamp(query);
  // No stored row (-1) means the pairs were never stamped, and they are kept. A stamp of
  // 2.000000001 against a stored 2.0 is the same stamp, since they differ by far less than a
  // millisecond.
  if (stored < 0 || SameSyncStamp(handheld_stamp, stored)) return false;
  if (dropped_pairs != nullptr) {
    *dropped_pairs = 0;
    for (const char* table : {"SynCate", "SynAcct", "SynTrans"}) {
      *dropped_pairs += static_cast<std::size_t>(
          LookupInt(query, Format("select count(*) as N from %s", {table}), "N"));
    }
  }
  query.ExecSQL("delete * from SynCate");
  query.ExecSQL("delete * from SynAcct");
  query.ExecSQL("delete * from SynTrans");
  return true;
}

}  // namespace quillo
