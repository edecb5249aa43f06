/*
 * Returns the process-wide change counter, a function-local static int that starts at 0.
 */
#include "book/change_counter.h"

namespace quillo {

int& ChangeCounter() {
  static int counter = 0;
  return counter;
}

}  // namespace quillo
