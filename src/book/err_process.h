#pragma once

#include <string>

#include "book/engine_error.h"

namespace quillo {

// The ledger layer's error report. Both hooks are silent: they show nothing,
// record nothing and return normally, and callers go on after them as after
// any other call. They exist so that a failure has one place it passes through.
class TErrProcess {
 public:
  static void ReportError(const std::string& message);
  static void ReportDbError(const EngineError& error, const std::string& statement);
};

}  // namespace quillo
