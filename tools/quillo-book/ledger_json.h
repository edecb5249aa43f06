#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/currency.h"
#include "platform/date_time.h"

namespace quillo::book_tool {

// The ledger commands' JSON: keys in the order they are written.
using Json = nlohmann::ordered_json;

// A line of ledger-apply that cannot be applied; the message says why.
struct BadLine : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A money value as a JSON number with at most four decimals.
Json MoneyJson(Currency value);
// An ID, or null for 0 (no reference).
Json RefJson(int id);
// "YYYY-MM-DD" and "YYYY-MM-DDTHH:MM:SS".
std::string DateJson(TDateTime value);
std::string DateTimeJson(TDateTime value);

// Readers of ledger-apply fields; BadLine when the value has the wrong kind.
// A money value is a number or a decimal text.
std::optional<Currency> MoneyField(const Json& line, const char* name);
std::optional<double> NumberField(const Json& line, const char* name);
std::optional<std::string> TextField(const Json& line, const char* name);
std::optional<int> IntField(const Json& line, const char* name);
std::optional<bool> BoolField(const Json& line, const char* name);
std::optional<TDateTime> DateField(const Json& line, const char* name);
// BadLine naming the first key of `line` that is not in `known`.
void CheckKeys(const Json& line, std::initializer_list<const char*> known);

}  // namespace quillo::book_tool
