/*
 * Turns the reference fields of a ledger-apply JSON line into book IDs by running lookups against
 * the open book. Ids runs one statement and collects its first column, and Resolve applies the
 * common rules: an integer is checked to exist, and a text is tried against a list of name
 * statements in order. AccountRef, CategoryRef and SecurityRef supply the statements for their
 * tables, and CategoryRef first handles the "parent/child" form itself. An absent or null field
 * yields no value, and every other failure raises BadLine.
 */
#include "ledger_refs.h"

#include <string>
#include <vector>

#include "book/lf_query.h"
#include "platform/format.h"
#include "platform/text_helpers.h"

namespace quillo::book_tool {
namespace {

// The first column of every row of `sql`.
std::vector<int> Ids(const std::string& sql) {
  TLfQuery query;
  std::vector<int> ids;
  // A statement that cannot run is reported as a bad line naming the statement, not as "not
  // found".
  if (!query.OpenSQL(sql)) throw BadLine("the book cannot be read: " + sql);
  for (; !query.Eof(); query.Next()) ids.push_back(static_cast<int>(query.Fields(0)->AsInteger()));
  query.Close();
  return ids;
}

// One ID for a reference: by number through `by_id`, by text through the
// `by_name` statements tried in order (the first that finds exactly one row
// wins).
std::optional<int> Resolve(const Json& line, const char* field, const char* what, const char* by_id,
                           const std::vector<std::string>& by_name) {
  const auto found = line.find(field);
  // An absent or JSON null field gives no value, so callers keep whatever they already hold.
  if (found == line.end() || found->is_null()) return std::nullopt;
  if (found->is_number_integer()) {
    const long long id = found->get<long long>();
    // Zero, negative numbers and numbers above INT32_MAX are rejected without a query, so
    // 5000000000 goes straight to "no account has the ID 5000000000".
    if (id > 0 && id <= INT32_MAX && !Ids(Format(by_id, {static_cast<int>(id)})).empty())
      return static_cast<int>(id);
    throw BadLine(std::string("no ") + what + " has the ID " + std::to_string(id));
  }
  // Booleans, arrays, objects and non-integer numbers such as 3.5 end here.
  if (!found->is_string()) {
    throw BadLine(std::string("\"") + field + "\" must be an ID or a name");
  }
  const std::string text = found->get<std::string>();
  for (const std::string& sql : by_name) {
    const std::vector<int> ids = Ids(Format(sql, {DoubleQuotes(text)}));
    if (ids.size() == 1) return ids[0];
    // An ambiguous match stops the search, so later, looser statements are never tried.
    if (ids.size() > 1)
      throw BadLine(std::string("more than one ") + what + " is \"" + text + "\"");
  }
  // Reached only when every name statement returned no row.
  throw BadLine(std::string("no ") + what + " is \"" + text + "\"");
}

}  // namespace

std::optional<int> AccountRef(const Json& line, const char* name) {
  return Resolve(line, name, "account", "select ID from TBStdAcct where ID=%d",
                 {"select ID from TBStdAcct where Name=\"%s\""});
}

std::optional<int> CategoryRef(const Json& line, const char* name) {
  const auto found = line.find(name);
  // Only a string containing a slash takes the parent/child path; numbers and plain names go to
  // Resolve.
  if (found != line.end() && found->is_string()) {
    const std::string text = found->get<std::string>();
    // The first slash splits, so "A/B/C" looks for child "B/C" under top-level parent "A".
    const std::size_t slash = text.find('/');
    if (slash != std::string::npos) {
      const std::vector<int> ids =
          Ids(Format("select C.ID from TBCategory C, TBCategory P where C.ID1=P.ID and P.ID1=0 "
                     "and P.CName=\"%s\" and C.CName=\"%s\"",
                     {DoubleQuotes(text.substr(0, slash)), DoubleQuotes(text.substr(slash + 1))}));
      // Zero and several matches are both reported as "no category", with no fallback to Resolve.
      if (ids.size() == 1) return ids[0];
      throw BadLine("no category is \"" + text + "\"");
    }
  }
  // With the top-level statement first, a top-level category and a subcategory sharing a name
  // resolve to the top-level one, and a subcategory name is found only when no top-level category
  // has it and it is unique.
  return Resolve(line, name, "category", "select ID from TBCategory where ID=%d",
                 {"select ID from TBCategory where ID1=0 and CName=\"%s\"",
                  "select ID from TBCategory where CName=\"%s\""});
}

std::optional<int> SecurityRef(const Json& line, const char* name) {
  // The name is tried before the code, so a text that is one security's name and another's code
  // resolves by name.
  return Resolve(line, name, "security", "select TransObjID from TBSecurities where TransObjID=%d",
                 {"select TransObjID from TBSecurities where SecuName=\"%s\"",
                  "select TransObjID from TBSecurities where SecuCode=\"%s\""});
}

}  // namespace quillo::book_tool
