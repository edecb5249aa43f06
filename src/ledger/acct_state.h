#pragma once

#include "ledger/base_object.h"
#include "platform/currency.h"
#include "platform/date_time.h"

namespace quillo {

// The online state of one account (a TBAcctState row), loaded and saved by
// its account.
class TAcctState : public TBaseObject {
 public:
  TAcctState() { Clear(); }
  void Clear() override {
    TBaseObject::Clear();
    LastDownloadDate = 0.0;
    OnlineBalance = Currency();
  }

  TDateTime LastDownloadDate = 0.0;
  Currency OnlineBalance;
};

}  // namespace quillo
