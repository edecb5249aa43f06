/*
 * Holds the process-wide companions pointer, null until assigned through the returned reference.
 */
#include "book/book_hooks.h"

namespace quillo {

TBookCompanions*& BookCompanions() {
  static TBookCompanions* companions = nullptr;
  return companions;
}

}  // namespace quillo
