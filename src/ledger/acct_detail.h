#pragma once

#include <string>

#include "ledger/base_object.h"

namespace quillo {

// The bank data of one account (a TBAcctDetail row). Its account creates,
// loads, saves and clears it; the text fields are cut to their byte limits
// (counted in the desktop code page) by the setters.
class TAcctDetail : public TBaseObject {
 public:
  TAcctDetail();
  void Clear() override;

  const int TeleLimit = 20;
  const int AcctNoLimit = 50;
  const int CardNoLimit = 50;
  const int ClientNoLimit = 50;
  const int ContactLimit = 50;
  const int PasswordLimit = 20;
  const int NoteLimit = 200;

  const std::string& AcctNo() const { return acct_no_; }
  const std::string& Contact() const { return contact_; }
  const std::string& CardNo() const { return card_no_; }
  const std::string& Tele() const { return tele_; }
  const std::string& ClientNo() const { return client_no_; }
  const std::string& Password() const { return password_; }
  const std::string& Note() const { return note_; }
  bool IsOnline() const { return is_online_; }

  void SetAcctNo(const std::string& value);
  void SetCardNo(const std::string& value);
  void SetClientNo(const std::string& value);
  void SetContact(const std::string& value);
  void SetTele(const std::string& value);
  void SetPassword(const std::string& value);
  void SetNote(const std::string& value);
  void SetIsOnline(bool value) { is_online_ = value; }

  int InstitutionID = 0;
  int BankID = 0;
  double Rate = 0.0;

 private:
  std::string acct_no_;
  std::string contact_;
  std::string card_no_;
  std::string tele_;
  std::string client_no_;
  std::string password_;
  std::string note_;
  bool is_online_ = false;
};

}  // namespace quillo
