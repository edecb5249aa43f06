#pragma once

#include <QValidator>
#include <cstddef>

namespace quillo {

// Refuses any text longer than `max_bytes` bytes of desktop text (counted in
// the desktop code page), so an edit that uses it cannot take more: a
// double-byte character counts two.
class DesktopByteValidator : public QValidator {
 public:
  DesktopByteValidator(std::size_t max_bytes, QObject* parent);

  State validate(QString& input, int& pos) const override;

 private:
  std::size_t max_bytes_;
};

}  // namespace quillo
