/*
 * Resets and fills the bank data of one account, cutting each text field to its limit as it is
 * stored, so no field ever holds more than its limit allows.
 */
#include "ledger/acct_detail.h"

#include "platform/text_helpers.h"

namespace quillo {

TAcctDetail::TAcctDetail() {
  Clear();
}

void TAcctDetail::Clear() {
  TBaseObject::Clear();
  acct_no_.clear();
  contact_.clear();
  card_no_.clear();
  tele_.clear();
  client_no_.clear();
  password_.clear();
  note_.clear();
  is_online_ = false;
  InstitutionID = 0;
  BankID = 0;
  Rate = 0.0;
}

// Each setter keeps the text from its first character up to the field's limit; shorter text is
// kept whole, so a getter returns at most that many code-page bytes.
void TAcctDetail::SetAcctNo(const std::string& value) {
  acct_no_ = SubStrGbk(value, 1, AcctNoLimit);
}
void TAcctDetail::SetCardNo(const std::string& value) {
  card_no_ = SubStrGbk(value, 1, CardNoLimit);
}
void TAcctDetail::SetClientNo(const std::string& value) {
  client_no_ = SubStrGbk(value, 1, ClientNoLimit);
}
void TAcctDetail::SetContact(const std::string& value) {
  contact_ = SubStrGbk(value, 1, ContactLimit);
}
void TAcctDetail::SetTele(const std::string& value) {
  tele_ = SubStrGbk(value, 1, TeleLimit);
}
void TAcctDetail::SetPassword(const std::string& value) {
  password_ = SubStrGbk(value, 1, PasswordLimit);
}
void TAcctDetail::SetNote(const std::string& value) {
  note_ = SubStrGbk(value, 1, NoteLimit);
}

}  // namespace quillo
