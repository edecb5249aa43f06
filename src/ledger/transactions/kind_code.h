#pragma once

#include <cstdint>

#include "ledger/transactions/std_transaction.h"

namespace quillo {

// A kind that is its parent under another kind code: Clear sets the code.
template <class Parent, std::uint8_t Code>
class TKindCode : public Parent {
 public:
  explicit TKindCode(int table_kind = kLiveTables) : Parent(table_kind) { TKindCode::Clear(); }
  void Clear() override {
    Parent::Clear();
    this->Category.TransType = Code;
  }
};

}  // namespace quillo
