#pragma once

#include <stdexcept>

namespace quillo {

// Raised by the import and export when the handheld data cannot cross into or
// out of the staging tables: a date that is not a date, a value a staging
// column cannot hold, two records with one ID, more records than the file can
// describe. The message says which record. Nothing has been changed when it
// is raised.
class EHandheldFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillo
