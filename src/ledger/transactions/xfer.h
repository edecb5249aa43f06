#pragma once

#include "ledger/transactions/kind_code.h"
#include "ledger/transactions/std_transaction.h"

namespace quillo {

// A transfer: the paying account's line and the receiving account's line.
class TXfer : public TStdTransaction {
 public:
  explicit TXfer(int table_kind = kLiveTables);
  void Clear() override;

  virtual void SetToAcct(int acct_id) { to_acct_ = acct_id; }
  virtual void SetFromAcct(int acct_id) { from_acct_ = acct_id; }
  int GetFromAcct() const { return from_acct_; }
  int GetToAcct() const { return to_acct_; }
  // `amount` is positive: the paying side loses it, the receiving side gains it.
  void SetAmount(Currency amount);
  // Both sides' currency.
  void SetCurrency(int currency);
  Currency GetAmount() const;
  int GetFromCurrency() const { return from_currency_; }
  int GetToCurrency() const { return to_currency_; }

 protected:
  bool LoadRow(int id) override;
  bool SaveTransaction() override;

  int from_acct_ = 0;
  int to_acct_ = 0;
  int from_currency_ = 0;
  Currency from_amount_;
  int to_currency_ = 0;
  Currency to_amount_;
};

// A transfer between money accounts.
class TCashXfer : public TKindCode<TXfer, 4> {
 public:
  using TKindCode::TKindCode;
};

// A currency exchange.
class TCurrExchange : public TKindCode<TXfer, 5> {
 public:
  using TKindCode::TKindCode;
};

// A transfer between accounts of different currencies: each side takes its
// account's currency.
class TCurrChgXfer : public TKindCode<TXfer, 6> {
 public:
  using TKindCode::TKindCode;
  void SetToAcct(int acct_id) override;
  void SetFromAcct(int acct_id) override;
};

// A deposit into a fixed deposit.
class TFixedLZDeposit : public TKindCode<TCashXfer, 8> {
 public:
  using TKindCode::TKindCode;
};

}  // namespace quillo
