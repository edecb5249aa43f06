/*
 * Keeps a transaction's statement lines as separately allocated copies, with a capacity that
 * bounds the count. Add grows the capacity in steps through Grow, SetCount and SetCapacity enforce
 * the limits, and each indexed access goes through CheckIndex, which reports a bad index to the
 * error hook.
 */
#include "ledger/transactions/trans_statement_list.h"

#include <string>

#include "book/err_process.h"

namespace quillo {

bool TTransStatementList::CheckIndex(int index) const {
  if (index >= 0 && index < Count()) return true;
  TErrProcess::ReportError(std::to_string(index) + "超出余额列表范围");
  return false;
}

void TTransStatementList::Grow() {
  // Example: capacity 0 becomes 4, 8 becomes 12, 12 becomes 28, and 100 becomes 125.
  int delta = 4;
  if (capacity_ > 64) {
    delta = capacity_ / 4;
  } else if (capacity_ > 8) {
    delta = 16;
  }
  SetCapacity(capacity_ + delta);
}

int TTransStatementList::Add(const TStatement& line) {
  if (Count() == capacity_) Grow();
  if (Count() == capacity_) return -1;  // the capacity limit refused to grow
  items_.push_back(std::make_unique<TStatement>(line));
  return Count() - 1;
}

TStatement TTransStatementList::Get(int index) const {
  if (!CheckIndex(index)) return TStatement();
  return *items_[static_cast<std::size_t>(index)];
}

void TTransStatementList::Put(int index, const TStatement& line) {
  if (!CheckIndex(index)) return;
  *items_[static_cast<std::size_t>(index)] = line;
}

void TTransStatementList::Delete(int index) {
  if (!CheckIndex(index)) return;
  items_.erase(items_.begin() + index);
}

void TTransStatementList::SetCount(int count) {
  if (count < 0 || count > kMaxCapacity) {
    TErrProcess::ReportError(std::to_string(count) + "超出余额列表范围");
    return;
  }
  // The capacity is raised first so the new count fits; lines are then dropped from the end or
  // appended empty.
  if (count > capacity_) SetCapacity(count);
  while (Count() > count) items_.pop_back();
  while (Count() < count) items_.push_back(std::make_unique<TStatement>());
}

void TTransStatementList::SetCapacity(int capacity) {
  if (capacity < Count() || capacity > kMaxCapacity) {
    TErrProcess::ReportError(std::to_string(capacity) + "超出余额列表范围");
    return;
  }
  capacity_ = capacity;
}

void TTransStatementList::Clear() {
  items_.clear();
  // Releases the vector's storage as well; with capacity 0, the next Add grows it to 4.
  items_.shrink_to_fit();
  capacity_ = 0;
}

}  // namespace quillo
