#pragma once

#include "book/lf_query.h"

namespace quillo {

// An integer column of the current row (keys, types, pairing states).
inline int IntField(TLfQuery& query, const char* name) {
  return static_cast<int>(query.FieldByName(name)->AsInteger());
}

}  // namespace quillo
