#pragma once

#include <memory>
#include <vector>

#include "ledger/transactions/statement.h"
#include "platform/bc_object.h"

namespace quillo {

// The statement lines of a transaction: separately held copies with a count
// and a capacity. A full list grows by a quarter of its capacity above 64
// items, by 16 above 8, otherwise by 4. An index outside 0..Count()-1 is
// reported to the error hook and the access is not made.
class TTransStatementList : public TbcObject {
 public:
  static constexpr int kMaxCapacity = 67108863;

  // Appends a copy; returns its index.
  int Add(const TStatement& line);
  // A copy of the item at `index`; an empty line when the index is bad.
  TStatement Get(int index) const;
  void Put(int index, const TStatement& line);
  // Removes the item; later items move down one place.
  void Delete(int index);
  // Lowers (or raises, with empty lines) the count; dropped items are freed
  // last first.
  void SetCount(int count);
  // Refused (reported) below the count or above kMaxCapacity.
  void SetCapacity(int capacity);
  // Count and capacity 0.
  void Clear();

  int Count() const { return static_cast<int>(items_.size()); }
  int Capacity() const { return capacity_; }

 private:
  bool CheckIndex(int index) const;
  void Grow();

  std::vector<std::unique_ptr<TStatement>> items_;
  int capacity_ = 0;
};

}  // namespace quillo
