#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ledger/acct_detail.h"
#include "ledger/acct_state.h"
#include "ledger/base_object.h"

namespace quillo {

// One account of the book: its TBStdAcct row with the detail, state and
// group rows every account has. Each account type is a subclass that fixes
// AcctType, the default name and the kind's own table; TStdAcct itself does
// the common part of loading, saving and deleting.
class TStdAcct : public TBaseObject {
 public:
  TStdAcct();
  ~TStdAcct() override;

  const int DescriptionLimit = 100;
  const int NameLimit = 100;

  // Resets every field to a new account of the class: ID 0, the default
  // name and type, the rest empty, 0 or false, no groups, an empty detail
  // and state.
  void Clear() override;

  // Refreshes the account's entry in the balance cache; only insurance
  // accounts keep one.
  virtual void UpdateBalance() {}
  // Reads Finished from the book (saved accounts only) and returns it.
  bool IsFinished();
  // Sets Finished and, for a saved account, writes it at once.
  void SetFinished(bool value);
  // Reads AcctType from the book and returns it.
  int ReadAcctType();

  // The account with key `id` as an object of its type's class, loaded;
  // nothing when the book has no such account or the type is unknown.
  static std::unique_ptr<TStdAcct> LoadAccount(int id);

  TAcctDetail& Detail() { return *detail_; }
  TAcctState& State() { return *state_; }

  int WriteOff = 0;
  int AcctType = 0;
  bool Finished = false;
  int cacct = 0;
  std::string Name;
  std::string Description;
  int CurrType = 0;
  bool HideFlag = false;
  int Owner = 0;
  std::vector<std::string> Groups;

 protected:
  // A concrete account type: its code, default name and the currency a new
  // account of it starts with.
  TStdAcct(int acct_type, std::string default_name, int new_curr_type);

  bool LoadRow(int id) final;
  bool SaveRows() final;
  bool DeleteRows() final;

  // The kind's own table, read after the common part, written after it and
  // deleted before it. The kinds without a table keep these.
  virtual bool LoadOwnRows() { return true; }
  virtual bool SaveOwnRows() { return true; }
  virtual bool DeleteOwnRows() { return true; }
  // Whether the save under way began as a new account (ID 0).
  bool SavingNew() const { return saving_new_; }
  // Runs after a successful save of the common part and the kind's rows:
  // the auxiliary modules' rows that the kind keeps (best effort).
  virtual void AfterSave() {}

 private:
  bool LoadCommon(int id);
  bool SaveCommon();
  bool SaveDetail();
  bool SaveState();
  bool DeleteCommon();

  int acct_type_;
  std::string default_name_;
  int new_curr_type_;
  bool saving_new_ = false;
  std::unique_ptr<TAcctDetail> detail_;
  std::unique_ptr<TAcctState> state_;
};

}  // namespace quillo
