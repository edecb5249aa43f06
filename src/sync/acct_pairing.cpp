/*
 * Builds the account pairing list, stores the user's ticks and passes the list to and from the
 * dialog. FillAcctList reads desktop accounts first, then staged handheld accounts. A handheld
 * account joins an existing line when the line's pairing ID names it, or when an unpaired desktop
 * line has its name and type. SavePairing rewrites SynAcct from the ticked lines. AcctChoices and
 * ApplyAcctChoices match ticks to lines by position, so the list must keep its order between the
 * two calls.
 */
#include "sync/acct_pairing.h"

#include <algorithm>

#include "platform/case_fold.h"
#include "platform/format.h"
#include "sync/query_fields.h"

namespace quillo {
namespace {

// Type maps a securities account (8) to 4, 5 or 6 by currency and keeps the other types. Syn is 1
// when a pairing row exists, and Pid is that row's handheld ID.
constexpr const char* kDesktopAccounts =
    "SELECT A.ID, A.Name, IIF(A.AcctType=8,IIF(A.CurrType=1,4,IIF(A.CurrType=3,5,6)),A.AcctType) "
    "AS Type, IIF(Syn=1,B.PdaID,0) AS Pid, IIF(A.ID=B.DesktopID,1,0) AS Syn, A.AcctType FROM "
    "TBStdAcct AS A LEFT JOIN SynAcct AS B ON A.ID=B.DesktopID WHERE A.AcctType=8 or (A.AcctType "
    "in (1,2,3) and A.CurrType=1)";
constexpr const char* kHandheldAccounts =
    "SELECT A.ID,A.Name,A.Type,IIF(Syn=1,B.DesktopID,0) AS Did,IIF(A.ID=B.PdaID,1,0) AS Syn FROM "
    "SynAccount AS A LEFT JOIN SynAcct AS B ON A.ID=B.PdaID WHERE A.Type in (1,2,3,4,5,6)";

constexpr int kSecuritiesAccount = 8;

// Only securities accounts of the kinds the handheld knows are offered.
bool OfferedSecuritiesAccount(TLfQuery& lookup, std::int32_t id) {
  const std::string kind = lookup.LookupString(
      Format("select SecuAcctType from TBSecurityAcct where AcctID=%d", {id}), "SecuAcctType");
  // The kind is compared as text, and any value but "1", "2" or "3" leaves the account out.
  return kind == "1" || kind == "2" || kind == "3";
}

bool Listed(const TSyncAcctList& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(),
                     [&name](const TSyncAcctLine& line) { return SameText(line.Item.Name, name); });
}

}  // namespace

TSyncAcctList FillAcctList() {
  TSyncAcctList list;
  TLfQuery query;
  TLfQuery lookup;
  // The search runs on the list as it grows, so each handheld row sees every line added before it.
  auto find = [&list](auto&& matches) { return std::find_if(list.begin(), list.end(), matches); };
  if (query.OpenSQL(kDesktopAccounts)) {
    for (; !query.Eof(); query.Next()) {
      const std::int32_t id = IntField(query, "ID");
      if (IntField(query, "AcctType") == kSecuritiesAccount &&
          !OfferedSecuritiesAccount(lookup, id))
        continue;
      // One line per desktop account, however many pairing rows name it.
      if (find([id](const TSyncAcctLine& line) { return line.Item.DesktopId == id; }) != list.end())
        continue;
      // The line is built in the order name, handheld ID, desktop ID, type, then the tick.
      list.push_back({{query.FieldByName("Name")->AsString(), IntField(query, "Pid"), id,
                       IntField(query, "Type")},
                      IntField(query, "Syn") == 1});
    }
  }
  if (query.OpenSQL(kHandheldAccounts)) {
    for (; !query.Eof(); query.Next()) {
      const std::int32_t id = IntField(query, "ID");
      const std::string name = query.FieldByName("Name")->AsString();
      const std::int32_t type = IntField(query, "Type");
      const bool ticked = IntField(query, "Syn") == 1;
      // A handheld account paired with a listed account is that line, even
      // when the names differ (renamed on one side, or cut in the file).
      if (find([id](const TSyncAcctLine& line) { return line.Item.PdaId == id; }) != list.end())
        continue;
      // Not paired with a desktop account, it is the unpaired desktop account
      // of its name and type rather than a second one.
      if (IntField(query, "Did") == 0) {
        // Only a line with a desktop side and no handheld side can match, so one desktop account
        // takes at most one handheld account.
        const auto same = find([&](const TSyncAcctLine& line) {
          return line.Item.DesktopId != 0 && line.Item.PdaId == 0 && line.Item.AcctType == type &&
                 SameText(line.Item.Name, name);
        });
        if (same != list.end()) {
          same->Item.PdaId = id;
          // A pairing row on either side is enough to keep the merged line ticked.
          same->Checked = same->Checked || ticked;
          continue;
        }
      }
      // A handheld account whose name matches a line's name, letter case aside, is dropped even
      // when its type differs.
      if (Listed(list, name)) continue;
      list.push_back({{name, id, IntField(query, "Did"), type}, ticked});
    }
  }
  query.Close();
  return list;
}

void SavePairing(const TSyncAcctList& list) {
  TLfQuery query;
  // Every account pairing row is deleted before the ticked lines are inserted, so an unticked line
  // loses its pair.
  query.ExecSQL("Delete * From SynAcct Where AcctType>0");
  for (const TSyncAcctLine& line : list) {
    if (!line.Checked) continue;
    // A side that does not exist yet is stored with ID 0.
    query.ExecSQL(Format("insert into SynAcct(PDAID,DesktopID,AcctType) values(%d,%d,%d)",
                         {line.Item.PdaId, line.Item.DesktopId, line.Item.AcctType}));
  }
}

std::vector<AcctChoice> AcctChoices(const TSyncAcctList& list) {
  std::vector<AcctChoice> choices;
  choices.reserve(list.size());
  for (const TSyncAcctLine& line : list) choices.push_back({line.Item.Name, line.Checked});
  return choices;
}

void ApplyAcctChoices(const std::vector<AcctChoice>& choices, TSyncAcctList& list) {
  // Ticks past the shorter of the two lists are ignored.
  for (std::size_t i = 0; i < list.size() && i < choices.size(); ++i) {
    list[i].Checked = choices[i].checked;
  }
}

}  // namespace quillo
