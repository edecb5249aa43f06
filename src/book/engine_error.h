#pragma once

#include <stdexcept>
#include <string>

namespace quillo {

// An error raised by the book engine: a statement it rejects, a value a column
// cannot hold, a damaged or non-database file, a missing field of a row set.
// `ExecSQL`/`OpenSQL` turn it into a false result and a report to the silent
// hook; every other operation lets it propagate to the caller.
class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillo
