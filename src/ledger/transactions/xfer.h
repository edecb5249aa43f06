#pragma once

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

// A transfer between money accounts: TransType 4.
class TCashXfer : public TXfer {
 public:
  explicit TCashXfer(int table_kind = kLiveTables);
  void Clear() override;
};

// A currency exchange: TransType 5.
class TCurrExchange : public TXfer {
 public:
  explicit TCurrExchange(int table_kind = kLiveTables);
  void Clear() override;
};

// A transfer between accounts of different currencies: TransType 6; each
// side takes its account's currency.
class TCurrChgXfer : public TXfer {
 public:
  explicit TCurrChgXfer(int table_kind = kLiveTables);
  void Clear() override;
  void SetToAcct(int acct_id) override;
  void SetFromAcct(int acct_id) override;
};

// A deposit into a fixed deposit: TransType 8.
class TFixedLZDeposit : public TCashXfer {
 public:
  explicit TFixedLZDeposit(int table_kind = kLiveTables);
  void Clear() override;
};

}  // namespace quillo
