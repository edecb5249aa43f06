/*
 * Checks the whole text on every edit, converted to std::string, against the byte limit given at
 * construction. It answers only Acceptable or Invalid, never Intermediate.
 */
#include "shell/desktop_byte_validator.h"

#include "platform/code_page.h"

namespace quillo {

DesktopByteValidator::DesktopByteValidator(std::size_t max_bytes, QObject* parent)
    : QValidator(parent), max_bytes_(max_bytes) {}

QValidator::State DesktopByteValidator::validate(QString& input, int& /*pos*/) const {
  return DesktopByteLength(input.toStdString()) <= max_bytes_ ? Acceptable : Invalid;
}

}  // namespace quillo
