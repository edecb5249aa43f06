#pragma once

#include <optional>
#include <string>

#include "book/db_value.h"

namespace quillo::engine {

// The kinds of column the book's tables use, and how each is declared in the
// SQLite schema. The declared type names are chosen so that SQLite's own type
// affinity fits the kind (text stays text; see DeclaredType), and so that the
// kind can be read back from the schema.
enum class JetKind {
  kText,      // text(n): TEXT(n)
  kMemo,      // memo: LONGTEXT
  kLong,      // long / integer: INTEGER
  kShort,     // short: SMALLINT
  kByte,      // byte: TINYINT
  kBoolean,   // yes/no (-1/0): BIT
  kCurrency,  // money / currency, 4 decimals: CURRENCY
  kDouble,    // double: DOUBLE
  kSingle,    // single: FLOAT4
  kDateTime,  // date / datetime, day number: DATETIME
  kBinary,    // binary / image: BLOB
  kUnknown,   // a column not declared by this engine
};

struct JetType {
  JetKind kind = JetKind::kUnknown;
  int size = 0;  // characters of a text(n) column
  bool operator==(const JetType&) const = default;
};

// The type name a column of `type` is declared with in SQLite.
std::string DeclaredType(const JetType& type);
// The kind back from a SQLite declared type (PRAGMA table_info's "type").
JetType TypeFromDeclared(const std::string& declared);
// A type name of the book's dialect ("text", "LONG", "money", "Bit" ...) with
// its optional size; nothing when the name is not one.
std::optional<JetType> TypeFromJetName(const std::string& name, std::optional<int> size);

// The value a column of `type` stores for `value`, converted as the desktop
// engine converts on every write: a text longer than text(n), a short outside
// -32768..32767 or a byte outside 0..255 is an error; currency is rounded to
// 4 decimals (half to even); yes/no becomes -1/0 and takes True/False/Yes/No
// texts; a text becomes a date for a date column. On failure returns nothing
// and sets `error`.
std::optional<DbValue> ConvertForColumn(const DbValue& value, const JetType& type,
                                        std::string* error);

// A code that carries a JetType through SQL (the jetval function's second
// argument) and back.
int TypeCode(const JetType& type);
JetType TypeFromCode(int code);

// Reads a date-time text the way the book's statements write one: ISO
// "yyyy-mm-dd[ hh:nn[:ss[.zzz]]]" (also with "/" or "T"), or "m/d/yyyy" with an
// optional time (and AM/PM). Nothing when the text is not a date.
std::optional<double> ParseDateText(const std::string& text);

// A number in a text ("  12.5 ", "-3", "1e3"); nothing when the whole text is
// not one.
std::optional<double> ParseNumberText(const std::string& text);

// The shortest text of a double (up to 15 significant digits, no trailing zeros).
std::string FloatText(double value);

// Number of characters (code points) of UTF-8 text.
int CharLength(const std::string& utf8);

}  // namespace quillo::engine
