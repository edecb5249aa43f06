/*
 * Answers the transaction passes' single-value questions through SQL on one private query: which
 * handheld or desktop account or category is paired with a given one, an account's currency and
 * type, and which security a code belongs to. The pair lookups also require the record on the
 * other side to exist, in SynAccount, TBStdAcct or SynCategory, so a pair whose other record has
 * vanished reads as unpaired.
 */
#include "sync/sync_lookups.h"

#include "ledger/master/securities_obj.h"
#include "platform/format.h"
#include "platform/text_helpers.h"
#include "sync/query_fields.h"
#include "sync/staging_text.h"

namespace quillo {

SyncLookups::SyncLookups() : security_(std::make_unique<TSecuritiesObj>()) {}

SyncLookups::~SyncLookups() = default;

int SyncLookups::HandheldAccountOf(int desktop_acct) {
  return LookupInt(query_,
                   Format("select PDAID from SynAcct where DesktopID=%d and PDAID<>0 and PDAID in "
                          "(select ID from SynAccount)",
                          {desktop_acct}),
                   "PDAID");
}

int SyncLookups::DesktopAccountOf(int handheld_acct) {
  return LookupInt(query_,
                   Format("select DesktopID from SynAcct where PDAID=%d and DesktopID<>0 and "
                          "DesktopID in (select ID from TBStdAcct)",
                          {handheld_acct}),
                   "DesktopID");
}

int SyncLookups::HandheldCategoryOf(int desktop_category) {
  return LookupInt(query_,
                   Format("select PDAID from SynCate where DesktopID=%d and PDAID<>0 and PDAID in "
                          "(select IDw from SynCategory)",
                          {desktop_category}),
                   "PDAID");
}

SyncLookups::DesktopCategory SyncLookups::DesktopCategoryOf(int handheld_category) {
  DesktopCategory found;
  // The inner join also requires the desktop category to exist in TBCategory. When the open fails
  // or finds no row, both id and ctype stay 0, and the query is closed only after a successful
  // open.
  if (query_.OpenSQL(Format(
          "select a.DesktopID,b.CType from SynCate a inner join TBCategory b on a.DesktopID=b.ID "
          "where a.PDAID=%d and a.DesktopID<>0 and a.PDAID in (select IDw from SynCategory)",
          {handheld_category}))) {
    if (!query_.Eof()) {
      found.id = static_cast<int>(query_.FieldByName("DesktopID")->AsInteger());
      found.ctype = static_cast<int>(query_.FieldByName("CType")->AsInteger());
    }
    query_.Close();
  }
  return found;
}

int SyncLookups::CurrencyOfAccount(int desktop_acct) {
  return LookupInt(query_, Format("select CurrType from TBStdAcct where ID=%d", {desktop_acct}),
                   "CurrType");
}

int SyncLookups::AcctTypeOf(int desktop_acct) {
  return LookupInt(query_, Format("select AcctType from TBStdAcct where ID=%d", {desktop_acct}),
                   "AcctType");
}

std::string SyncLookups::SecurityCodeOf(int security) {
  // The one security object serves every call, so it is cleared before each load.
  security_->Clear();
  if (!security_->Load(security)) return "";
  return security_->SecuCode;
}

std::string SyncLookups::DesktopSecurityCode(const std::string& code) {
  // A handheld code of seven characters carries a market digit in front.
  if (CutToCharacters(code, 6) == code) return code;
  // Drops the first character by its byte length, then keeps six characters: '12345678' gives
  // '234567'.
  const std::string rest = code.substr(CutToCharacters(code, 1).size());
  return CutToCharacters(rest, 6);
}

int SyncLookups::SecurityIdOfCode(const std::string& code) {
  return LookupInt(
      query_,
      Format("select TransObjID from TBSecurities where SecuCode=\"%s\" order by TransObjID",
             {DoubleQuotes(DesktopSecurityCode(code))}),
      "TransObjID");
}

bool SameSecuritySide(int acct_type1, int acct_type2) {
  // Types 8 and 8, or 1 and 3, are on the same side; 8 and 1 are not.
  return (acct_type1 == 8) == (acct_type2 == 8);
}

}  // namespace quillo
