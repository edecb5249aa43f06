#include "ledger/base_list_q.h"

namespace quillo {

TBaseListQ::TBaseListQ(TLfQuery* query)
    : ownsQuery_(query == nullptr), query_(query != nullptr ? query : new TLfQuery()) {
  // A given query is bound to the current connection as well.
  if (!ownsQuery_) query_->SetConnection(CurrentConnectionValue());
}

TBaseListQ::~TBaseListQ() {
  if (ownsQuery_) {
    query_->Close();
    delete query_;
  }
}

}  // namespace quillo
