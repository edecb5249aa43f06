#include "sync/sync_stamp.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "handheld/handheld_layout.h"
#include "platform/format.h"

namespace quillo {
namespace {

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
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return 0;
  return value;
}

constexpr int kStampRow = 1;
// Row 2 holds the token of a run between its send and its commit.
constexpr int kLastRunRow = 3;

// The Content text of row `id`; nothing when there is no such row.
std::optional<std::string> ReadSetting(TLfQuery& query, int id) {
  std::optional<std::string> content;
  if (query.OpenSQL(Format("select * from SynSettings where ID=%d", {id})) && !query.Eof()) {
    content = query.FieldByName("Content")->AsString();
  }
  query.Close();
  return content;
}

void WriteSetting(TLfQuery& query, int id, double value) {
  if (ReadSetting(query, id)) {
    query.ExecSQL(Format("update SynSettings set Content=%g where ID=%d", {value, id}));
  } else {
    query.ExecSQL(Format("insert into SynSettings(ID,Content) values(%d,%g)", {id, value}));
  }
}

}  // namespace

double ReadSyncStamp(TLfQuery& query) {
  const std::optional<std::string> content = ReadSetting(query, kStampRow);
  return content ? StampFromText(*content) : -1;
}

void WriteSyncStamp(TLfQuery& query, double stamp) {
  WriteSetting(query, kStampRow, stamp);
}

std::optional<TDateTime> ReadLastRunTime(TLfQuery& query) {
  const std::optional<std::string> content = ReadSetting(query, kLastRunRow);
  if (!content) return std::nullopt;
  const double time = StampFromText(*content);
  if (time == 0) return std::nullopt;
  return time;
}

void WriteLastRunTime(TLfQuery& query, TDateTime time) {
  WriteSetting(query, kLastRunRow, time);
}

bool SameSyncStamp(double a, double b) {
  return std::fabs(a - b) < kOneMillisecond;
}

bool ResetMappingsOnStampChange(TLfQuery& query, std::uint32_t file_version,
                                TDateTime handheld_stamp, std::size_t* dropped_pairs) {
  // Only files above the oldest format carry a stamp.
  if (file_version <= kMinFileVersion) return false;
  const double stored = ReadSyncStamp(query);
  if (stored < 0 || SameSyncStamp(handheld_stamp, stored)) return false;
  if (dropped_pairs != nullptr) {
    *dropped_pairs = 0;
    for (const char* table : {"SynCate", "SynAcct", "SynTrans"}) {
      *dropped_pairs += static_cast<std::size_t>(std::atoll(
          query.LookupString(Format("select count(*) as N from %s", {table}), "N").c_str()));
    }
  }
  query.ExecSQL("delete * from SynCate");
  query.ExecSQL("delete * from SynAcct");
  query.ExecSQL("delete * from SynTrans");
  return true;
}

}  // namespace quillo
