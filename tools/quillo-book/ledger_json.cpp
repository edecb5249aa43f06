/*
 * Turns ledger values into JSON for the ledger command and reads typed fields of ledger-apply
 * lines. Every reader treats a missing key and a null value alike, returning nullopt, and throws
 * BadLine through Wrong when the value has the wrong kind.
 */
#include "ledger_json.h"

#include <cmath>
#include <cstdio>

namespace quillo::book_tool {

// Parses the Currency's text as JSON, so the number carries the text's digits rather than a value
// derived through a double.
Json MoneyJson(Currency value) {
  return Json::parse(value.ToString());
}

Json RefJson(int id) {
  return id == 0 ? Json(nullptr) : Json(id);
}

std::string DateJson(TDateTime value) {
  return FormatIsoDateTime(value).substr(0, 10);
}

std::string DateTimeJson(TDateTime value) {
  return FormatIsoDateTime(value).substr(0, 19);
}

namespace {

const Json* Find(const Json& line, const char* name) {
  const auto found = line.find(name);
  if (found == line.end() || found->is_null()) return nullptr;
  return &*found;
}

[[noreturn]] void Wrong(const char* name, const char* what) {
  throw BadLine(std::string("\"") + name + "\" must be " + what);
}

}  // namespace

std::optional<Currency> MoneyField(const Json& line, const char* name) {
  const Json* value = Find(line, name);
  if (value == nullptr) return std::nullopt;
  std::optional<Currency> money;
  // Booleans, arrays and objects set no money and end in Wrong, as do texts that Currency cannot
  // parse.
  if (value->is_number()) {
    // The number's own text, so that 0.1 stays 0.1 and not its double.
    money = Currency::Parse(value->dump());
  } else if (value->is_string()) {
    money = Currency::Parse(value->get<std::string>());
  }
  if (!money) Wrong(name, "a decimal number");
  return money;
}

std::optional<double> NumberField(const Json& line, const char* name) {
  const Json* value = Find(line, name);
  if (value == nullptr) return std::nullopt;
  if (value->is_number()) return value->get<double>();
  // A text goes through Currency::Parse, so it accepts only what a money value accepts, and then
  // becomes a double.
  if (value->is_string()) {
    if (const std::optional<Currency> money = Currency::Parse(value->get<std::string>()))
      return money->ToDouble();
  }
  Wrong(name, "a decimal number");
}

std::optional<std::string> TextField(const Json& line, const char* name) {
  const Json* value = Find(line, name);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) Wrong(name, "a text");
  return value->get<std::string>();
}

std::optional<int> IntField(const Json& line, const char* name) {
  const Json* value = Find(line, name);
  if (value == nullptr) return std::nullopt;
  // A number with a fraction, even 3.0, is rejected; the range check keeps the value within 32
  // bits.
  if (!value->is_number_integer()) Wrong(name, "a whole number");
  const long long n = value->get<long long>();
  if (n < INT32_MIN || n > INT32_MAX) Wrong(name, "a whole number");
  return static_cast<int>(n);
}

std::optional<bool> BoolField(const Json& line, const char* name) {
  const Json* value = Find(line, name);
  if (value == nullptr) return std::nullopt;
  if (!value->is_boolean()) Wrong(name, "true or false");
  return value->get<bool>();
}

std::optional<TDateTime> DateField(const Json& line, const char* name) {
  // A non-text value fails inside TextField with "must be a text" before any date check.
  const std::optional<std::string> text = TextField(line, name);
  if (!text) return std::nullopt;
  const std::optional<TDateTime> date = ParseIsoDateTime(*text);
  if (!date) Wrong(name, "a date \"YYYY-MM-DD\" or \"YYYY-MM-DDTHH:MM:SS\"");
  return date;
}

void CheckKeys(const Json& line, std::initializer_list<const char*> known) {
  // Keys are checked in the line's own order, null-valued ones too, so the first unknown one is
  // named.
  for (const auto& item : line.items()) {
    bool found = false;
    for (const char* name : known) found = found || item.key() == name;
    if (!found) throw BadLine("unknown field \"" + item.key() + "\"");
  }
}

}  // namespace quillo::book_tool
