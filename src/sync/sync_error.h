#pragma once

#include <stdexcept>
#include <string>

namespace quillo {

// An error that ends a reconciliation, and with it the run, with a message
// meant for the user.
class SyncError : public std::runtime_error {
 public:
  explicit SyncError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quillo
