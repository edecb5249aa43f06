#pragma once

#include "book/lf_query.h"
#include "platform/bc_object.h"

namespace quillo {

// The base of the ledger's list readers: one query, its own or one it is
// given, bound to the current book connection.
class TBaseListQ : public TbcObject {
 public:
  // Uses `query` (not owned) when given, otherwise creates its own.
  explicit TBaseListQ(TLfQuery* query = nullptr);
  ~TBaseListQ() override;
  TBaseListQ(const TBaseListQ&) = delete;
  TBaseListQ& operator=(const TBaseListQ&) = delete;

  TLfQuery& Query() { return *query_; }
  bool OwnsQuery() const { return ownsQuery_; }

 private:
  bool ownsQuery_;
  TLfQuery* query_;
};

}  // namespace quillo
