#pragma once

#include <cstdlib>
#include <string>

#include "book/lf_query.h"

namespace quillo {

// An integer column of the current row (keys, types, pairing states).
inline int IntField(TLfQuery& query, const char* name) {
  return static_cast<int>(query.FieldByName(name)->AsInteger());
}

// The integer in `field` of the first row `sql` gives (a key, a count); 0
// when there is no row or the value is no number.
inline int LookupInt(TLfQuery& query, const std::string& sql, const std::string& field) {
  return std::atoi(query.LookupString(sql, field).c_str());
}

}  // namespace quillo
