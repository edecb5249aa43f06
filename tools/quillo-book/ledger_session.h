#pragma once

#include <string>

#include "book/db_connect.h"
#include "ledger/acct_obj_balance.h"

namespace quillo::book_tool {

// A book opened for the ledger objects: the current connection, with the
// balance cache built from it, for as long as the session lives. Raises
// std::runtime_error or EngineError when the book cannot be opened.
class LedgerSession {
 public:
  explicit LedgerSession(const std::string& book);
  ~LedgerSession();
  LedgerSession(const LedgerSession&) = delete;
  LedgerSession& operator=(const LedgerSession&) = delete;

  TDBConnect& Connect() { return connect_; }

 private:
  TDBConnect connect_;
  TDBConnect* variable_ = nullptr;
  TDBConnect** previous_ = nullptr;
  TAcctObjBalance balances_;
};

}  // namespace quillo::book_tool
