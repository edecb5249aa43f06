#include "sync/book_version_check.h"

#include <stdexcept>

#include "book/book_version.h"
#include "platform/format.h"

namespace quillo {
namespace {

// The version times 10000, rounded half to even; 0 when it is no number.
int VersionTimes10000(const std::string& version) {
  try {
    return BookVersionNumber(version);
  } catch (const std::invalid_argument&) {
    return 0;
  }
}

}  // namespace

std::string UnsupportedBookVersionMessage(const std::string& version) {
  const int v = VersionTimes10000(version);
  if (v >= 40000 && v < 44000) {
    return "同步工具不支持Quillo家庭理财4的账簿，请先使用Quillo家庭理财5升级此账簿！";
  }
  if (v / 10000 == 4 || v / 10000 == 5) return std::string();
  return Format("同步工具不支持此版本(%s)的账簿，请与Quillo技术支持取得联系，以获得进一步的帮助！",
                {Format("%g", {v / 10000.0})});
}

}  // namespace quillo
