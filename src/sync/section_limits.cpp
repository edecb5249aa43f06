#include "sync/section_limits.h"

#include <string>

#include "platform/format.h"
#include "sync/query_fields.h"
#include "sync/sync_error.h"

namespace quillo {
namespace {

int Count(TLfQuery& query, const std::string& sql) {
  return LookupInt(query, sql, "N");
}

struct SectionBound {
  const char* name;           // what the message calls the section's records
  const char* staged;         // rows staged now
  const char* added_at_most;  // desktop records the reconciliation may add
};

// Desktop accounts that wait for a handheld counterpart, or whose counterpart
// is gone (restoring it sends a new one); unpaired income and expense
// categories; desktop transactions of the reconciled kinds whose accounts
// take part and that have no handheld partner staged.
const SectionBound kBounds[] = {
    {"账户", "select count(*) as N from SynAccount",
     "select count(*) as N from SynAcct where DesktopID in (select ID from TBStdAcct) and "
     "(PDAID=0 or PDAID not in (select ID from SynAccount))"},
    {"收支分类", "select count(*) as N from SynCategory",
     "select count(*) as N from TBCategory where CType in (1,2) and CName<>\"\" and ID not in "
     "(select DesktopID from SynCate)"},
    {"交易记录", "select count(*) as N from SynTransaction",
     "select count(*) as N from TBTransaction where TransType in "
     "(0,1,2,4,7,11,12,13,14,15,16,17,18) and AcctNo1 in (select DesktopID from SynAcct where "
     "DesktopID<>0) and (AcctNo2=0 or AcctNo2 in (select DesktopID from SynAcct where "
     "DesktopID<>0)) and ID not in (select DesktopID from SynTrans where PDAID in (select ID from "
     "SynTransaction))"},
};

}  // namespace

void CheckHandheldSectionLimits(TLfQuery& query) {
  for (const SectionBound& bound : kBounds) {
    const int rows = Count(query, bound.staged) + Count(query, bound.added_at_most);
    if (rows > kMaxHandheldSectionRows) {
      throw SyncError(Format(
          "同步失败：同步后PDA上的%s将达到%d条，超过PDA数据文件能容纳的%d条，账簿未作任何修改！",
          {bound.name, rows, kMaxHandheldSectionRows}));
    }
  }
}

}  // namespace quillo
