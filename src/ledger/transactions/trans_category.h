#pragma once

#include <cstdint>

#include "platform/bc_object.h"

namespace quillo {

// The category and the kind code of a transaction. Every transaction owns
// one; a kind's Clear sets its TransType.
class TTransCategory : public TbcObject {
 public:
  int CategoryID = 0;
  std::uint8_t TransType = 0;
};

}  // namespace quillo
