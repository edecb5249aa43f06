/*
 * Reads and writes numbered rows of TBsystem by formatting fixed statement texts with the row ID
 * and passing them to the query's LookupString, HasRows and ExecSQL. Values come back as text.
 * Numeric settings go through ParseWholeNumber and fall back to a default when the text is empty
 * or not a number.
 */
#include "book/system_rows.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/format.h"
#include "platform/text_helpers.h"

namespace quillo {
namespace {

constexpr const char* kSelectRow = "select * from TBsystem where ID=%d";
constexpr const char* kUpdateRow =
    "Update TBsystem Set Namevalue=\"%s\",SysValue=\"%s\" where Id=%d";
constexpr const char* kInsertRow =
    "Insert into TBsystem (ID,Namevalue,SysValue) values(%d,\"%s\",\"%s\")";

}  // namespace

std::string TrimBlanks(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

// Example: "  -42 " gives -42, while "", "+", "4.5" and "3000000000" give nullopt; the last fails
// because it lies outside int.
std::optional<int> ParseWholeNumber(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  if (begin == end) return std::nullopt;
  std::size_t i = begin;
  if (text[i] == '-' || text[i] == '+') ++i;
  if (i == end) return std::nullopt;
  for (std::size_t k = i; k < end; ++k) {
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
  }
  // errno is cleared first so that an ERANGE left by an earlier call is not taken for an overflow
  // of this one.
  errno = 0;
  const long long value = std::strtoll(text.substr(begin, end - begin).c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::string ReadStructureVersion(TBaseQuery& query) {
  return query.LookupString(Format(kSelectRow, {0}), "SysValue");
}

std::string ReadVersionName(TBaseQuery& query) {
  const std::string name = query.LookupString(Format(kSelectRow, {0}), "NameValue");
  if (name.find("4.") != std::string::npos) return name;
  return ReadStructureVersion(query);
}

bool WriteVersion(TBaseQuery& query, const std::string& version) {
  // The update rewrites NameValue as well, so the name is read first and written back. When the
  // stored name lacks "4.", the structure version read before the update takes its place.
  const std::string name = ReadVersionName(query);
  return query.ExecSQL(Format(kUpdateRow, {DoubleQuotes(name), DoubleQuotes(version), 0}));
}

int ReadDefaultBudgetID(TBaseQuery& query) {
  return ParseWholeNumber(query.LookupString(Format(kSelectRow, {3}), "SysValue")).value_or(0);
}

bool WriteDefaultBudgetID(TBaseQuery& query, int budget_id) {
  if (query.HasRows(Format(kSelectRow, {3}))) {
    // The update also sets NameValue to "", while the insert stores a single space there.
    return query.ExecSQL(Format(kUpdateRow, {"", budget_id, 3}));
  }
  return query.ExecSQL(Format(kInsertRow, {3, " ", budget_id}));
}

BaseCurrencyInfo ReadBaseCurrency(TBaseQuery& query) {
  BaseCurrencyInfo info;
  info.trans_obj_id =
      ParseWholeNumber(query.LookupString(Format(kSelectRow, {1}), "NameValue")).value_or(1);
  info.name = query.LookupString(
      "Select ChineseName from TBCurrency where TransObjID=" + std::to_string(info.trans_obj_id),
      "ChineseName");
  return info;
}

}  // namespace quillo
