/*
 * Reads, inserts or updates, and deletes SynSettings rows by ID through the caller's query.
 */
#include "sync/sync_settings.h"

#include "platform/format.h"

namespace quillo {

std::optional<std::string> ReadSyncSetting(TLfQuery& query, int id) {
  std::optional<std::string> content;
  if (query.OpenSQL(Format("select * from SynSettings where ID=%d", {id})) && !query.Eof()) {
    content = query.FieldByName("Content")->AsString();
  }
  // Closed on every path.
  query.Close();
  return content;
}

bool WriteSyncSetting(TLfQuery& query, int id, const std::string& literal) {
  // The read decides between update and insert. The literal goes into the statement as given, so
  // text must arrive already quoted.
  if (ReadSyncSetting(query, id)) {
    return query.ExecSQL(Format("update SynSettings set Content=%s where ID=%d", {literal, id}));
  }
  return query.ExecSQL(Format("insert into SynSettings(ID,Content) values(%d,%s)", {id, literal}));
}

void DeleteSyncSetting(TLfQuery& query, int id) {
  query.ExecSQL(Format("delete * from SynSettings where ID=%d", {id}));
}

}  // namespace quillo
