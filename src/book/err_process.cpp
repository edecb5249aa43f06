#include "book/err_process.h"

namespace quillo {

// Both hooks are silent on purpose: the callers decide what a failure means
// (mostly a false result), and nothing is shown to the person.
void TErrProcess::ReportError(const std::string&) {}

void TErrProcess::ReportDbError(const EngineError&, const std::string&) {}

}  // namespace quillo
