#include "ledger/ledger_book_companions.h"

#include "book/book.h"
#include "book/book_hooks.h"
#include "ledger/acct_obj_balance.h"
#include "ledger/busi_setting.h"

namespace quillo {
namespace {

// The desktop ledger's price memory, dictionary-table list, bond calculator
// and clipboard record have no reader in this program; only the pieces the
// ledger objects use are kept.
class LedgerBookCompanions : public TBookCompanions {
 public:
  void Opened(TBook&) override {
    if (BusiSetting() == nullptr) BusiSetting() = new TBusiSetting();
    BusiSetting()->LoadBaseCurrency();
    ReminderStamp() = -1;
  }
  void Prepared(TBook& book) override {
    if (AcctObjBalance() == nullptr) AcctObjBalance() = new TAcctObjBalance();
    AcctObjBalance()->Rebuild(book.Connection());
  }
  void Closed(TBook&) override {
    delete AcctObjBalance();
    AcctObjBalance() = nullptr;
  }
  void Released(TBook&) override {
    delete BusiSetting();
    BusiSetting() = nullptr;
  }
};

}  // namespace

int& ReminderStamp() {
  static int stamp = -1;
  return stamp;
}

void InstallLedgerBookCompanions() {
  static LedgerBookCompanions companions;
  BookCompanions() = &companions;
}

}  // namespace quillo
