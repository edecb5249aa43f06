#include "sync/sync_stamp.h"

#include <charconv>
#include <cmath>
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

}  // namespace

double ReadSyncStamp(TLfQuery& query) {
  double stamp = -1;
  if (query.OpenSQL("select * from SynSettings where ID=1") && !query.Eof()) {
    stamp = StampFromText(query.FieldByName("Content")->AsString());
  }
  query.Close();
  return stamp;
}

void WriteSyncStamp(TLfQuery& query, double stamp) {
  if (ReadSyncStamp(query) != -1) {
    query.ExecSQL(Format("update SynSettings set Content=%g where ID=1", {stamp}));
  } else {
    query.ExecSQL(Format("insert into SynSettings(ID,Content) values(1,%g)", {stamp}));
  }
}

bool SameSyncStamp(double a, double b) {
  return std::fabs(a - b) < kOneMillisecond;
}

bool ResetMappingsOnStampChange(TLfQuery& query, std::uint32_t file_version,
                                TDateTime handheld_stamp) {
  // Only files above the oldest format carry a stamp.
  if (file_version <= kMinFileVersion) return false;
  const double stored = ReadSyncStamp(query);
  if (stored < 0 || SameSyncStamp(handheld_stamp, stored)) return false;
  query.ExecSQL("delete * from SynCate");
  query.ExecSQL("delete * from SynAcct");
  query.ExecSQL("delete * from SynTrans");
  return true;
}

}  // namespace quillo
