/*
 * Converts values to the column kinds of the book's tables, and maps those kinds to and from
 * SQLite declared type names, dialect type names and integer codes. ConvertForColumn is the write
 * path. It switches on the kind, uses NumericOf and ToInteger for whole-number kinds,
 * ParseNumberText and ParseDateText for texts, and Currency for four-decimal amounts. It reports
 * failures with the error texts defined at the top. DeclaredType writes the name that
 * TypeFromDeclared reads back, and TypeCode packs a type into one integer that TypeFromCode
 * unpacks. No function keeps state, so they can be called in any order.
 */
#include "book/engine/jet_type.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/case_fold.h"
#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/number_text.h"

namespace quillo::engine {

namespace {

// These texts reach the caller through `error`, and through jetval they become the failing
// statement's error message.
constexpr const char* kTooLong =
    "The field is too small to accept the amount of data you attempted to add.";
constexpr const char* kOverflow = "Overflow: the value does not fit the column.";
constexpr const char* kMismatch = "Data type mismatch in criteria expression.";

// Only A..Z are lowered, and every other byte (UTF-8 sequences included) is left as is; the
// keyword and type-name tests in this file need no more.
std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// An all-whitespace string becomes empty.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
    --e;
  return s.substr(b, e - b);
}

// A number as a double for the numeric kinds; nothing for a non-numeric text.
std::optional<double> NumericOf(const DbValue& value) {
  if (value.IsInteger()) return static_cast<double>(value.Integer());
  if (value.IsFloat()) return value.Float();
  if (value.IsText()) {
    const std::string t = Lower(Trim(value.Text()));
    // Yes/no words give -1 for true and 0 for false, the same values a yes/no column stores.
    if (t == "true" || t == "yes" || t == "on") return -1.0;
    if (t == "false" || t == "no" || t == "off") return 0.0;
    // The untrimmed text is passed on, because ParseNumberText trims for itself.
    return ParseNumberText(value.Text());
  }
  return std::nullopt;
}

// Integers of a range, doubles rounded half to even as the desktop engine does.
std::optional<DbValue> ToInteger(const DbValue& value, std::int64_t lo, std::int64_t hi,
                                 std::string* error) {
  std::int64_t result = 0;
  // An integer is taken directly rather than through a double, so a value beyond 2^53 keeps its
  // precision up to the range check.
  if (value.IsInteger()) {
    result = value.Integer();
  } else {
    std::optional<double> d = NumericOf(value);
    if (!d) {
      *error = kMismatch;
      return std::nullopt;
    }
    // The bound (just under 2^63, about 9.22e18) keeps the cast below within int64, where
    // converting a larger double would be undefined.
    if (!std::isfinite(*d) || std::fabs(*d) > 9.2e18) {
      *error = kOverflow;
      return std::nullopt;
    }
    // Examples: 2.5 becomes 2, 3.5 becomes 4, "7.5" becomes 8.
    result = static_cast<std::int64_t>(std::nearbyint(*d));  // default mode: half to even
  }
  // The range test covers both paths. For example, 40000 for a short or "300" for a byte gives the
  // overflow error.
  if (result < lo || result > hi) {
    *error = kOverflow;
    return std::nullopt;
  }
  return DbValue(result);
}

}  // namespace

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte "é" counts as
// one character; the input is assumed to be valid UTF-8.
int CharLength(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

// NaN and the infinities get fixed words, so the formatter only ever sees finite values.
std::string FloatText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
  return NumberToText(value, 'g', 15);
}

std::optional<double> ParseNumberText(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return std::nullopt;
  // Only decimal forms: no hex, no "inf"/"nan".
  for (char c : t) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return std::nullopt;
  }
  std::size_t used = 0;
  const double d = TextToNumber(t, &used);
  // The converter must read the entire trimmed text, so "1-2", which passes the character filter,
  // is a number only if every character is consumed; a result that is not finite is rejected too.
  if (used != t.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<double> ParseDateText(const std::string& text) {
  const std::string t = Trim(text);
  // Empty texts and texts over 64 characters are rejected before parsing.
  if (t.empty() || t.size() > 64) return std::nullopt;
  // Split into numbers and separators.
  CalendarDateTime cal;
  size_t pos = 0;
  // Reads at most max_digits digits and moves pos past them; with no digit it fails and leaves pos
  // unchanged. Extra digits stay unread, so "12345-1-1" fails at the separator test.
  auto read_int = [&](int max_digits, int* out) {
    size_t start = pos;
    int v = 0;
    while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9' &&
           static_cast<int>(pos - start) < max_digits) {
      v = v * 10 + (t[pos] - '0');
      ++pos;
    }
    if (pos == start) return false;
    *out = v;
    return true;
  };
  int a = 0, b = 0, c = 0;
  if (!read_int(4, &a)) return std::nullopt;
  // pos starts at 0, so this is the digit count of the first number: 4 selects year-first,
  // anything else month-first.
  const size_t first_len = pos;
  if (pos >= t.size() || (t[pos] != '-' && t[pos] != '/' && t[pos] != '.')) return std::nullopt;
  const char sep = t[pos++];
  if (!read_int(2, &b)) return std::nullopt;
  // The second separator must equal the first, so "2024-01/05" is not a date.
  if (pos >= t.size() || t[pos] != sep) return std::nullopt;
  ++pos;
  const size_t third_start = pos;
  if (!read_int(4, &c)) return std::nullopt;
  if (first_len != 4 && pos - third_start <= 2) {
    // Applies only in month-first form with a 1- or 2-digit year: "3/4/29" gives 2029, "3/4/30"
    // gives 1930, "3/4/5" gives 2005; "3/4/029" keeps year 29.
    c += c < 30 ? 2000 : 1900;  // two-digit years: 1930..2029
  }
  // For example, "2024-03-05" is year 2024, month 3, day 5, and "3/5/2024" is March 5.
  if (first_len == 4) {  // yyyy-mm-dd
    cal.year = a;
    cal.month = b;
    cal.day = c;
  } else {  // m/d/yyyy
    cal.month = a;
    cal.day = b;
    cal.year = c;
  }
  // A date with no time is midnight, so it encodes a whole day number.
  cal.hour = cal.minute = cal.second = cal.millisecond = 0;
  if (pos < t.size()) {
    // One or more spaces or 'T's may separate the date from the time.
    if (t[pos] != ' ' && t[pos] != 'T') return std::nullopt;
    while (pos < t.size() && (t[pos] == ' ' || t[pos] == 'T')) ++pos;
    if (!read_int(2, &cal.hour)) return std::nullopt;
    if (pos >= t.size() || t[pos] != ':') return std::nullopt;
    ++pos;
    if (!read_int(2, &cal.minute)) return std::nullopt;
    if (pos < t.size() && t[pos] == ':') {
      ++pos;
      if (!read_int(2, &cal.second)) return std::nullopt;
      if (pos < t.size() && t[pos] == '.') {
        ++pos;
        // Up to three fraction digits are scaled to milliseconds: ".5" gives 500, ".25" gives 250,
        // ".1239" gives 123 (further digits are skipped, not rounded).
        const size_t ms_start = pos;
        int ms = 0;
        if (!read_int(3, &ms)) return std::nullopt;
        for (size_t k = pos - ms_start; k < 3; ++k) ms *= 10;
        cal.millisecond = ms;
        while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9') ++pos;
      }
    }
    while (pos < t.size() && t[pos] == ' ') ++pos;
    // After the time, only AM or PM (after optional spaces) may follow; any other text rejects the
    // whole value.
    if (pos < t.size()) {
      const std::string ampm = Lower(t.substr(pos));
      if (ampm == "am" || ampm == "pm") {
        // 12 AM becomes hour 0, 12 PM stays 12 and 3 PM becomes 15; an hour of 0 or over 12 with
        // AM/PM is rejected.
        if (cal.hour < 1 || cal.hour > 12) return std::nullopt;
        if (ampm == "am" && cal.hour == 12) cal.hour = 0;
        if (ampm == "pm" && cal.hour != 12) cal.hour += 12;
      } else {
        return std::nullopt;
      }
    }
  }
  // EncodeDateTime turns the fields into the day number that date columns store.
  return EncodeDateTime(cal);
}

std::string DeclaredType(const JetType& type) {
  switch (type.kind) {
    case JetKind::kText:
      // The size is written into the name so that TypeFromDeclared can recover it: TEXT(50) reads
      // back as text of 50.
      return "TEXT(" + std::to_string(type.size) + ")";
    case JetKind::kMemo:
      return "LONGTEXT";
    case JetKind::kLong:
      return "INTEGER";
    case JetKind::kShort:
      return "SMALLINT";
    case JetKind::kByte:
      return "TINYINT";
    case JetKind::kBoolean:
      return "BIT";
    case JetKind::kCurrency:
      return "CURRENCY";
    case JetKind::kDouble:
      return "DOUBLE";
    case JetKind::kSingle:
      return "FLOAT4";
    case JetKind::kDateTime:
      return "DATETIME";
    case JetKind::kBinary:
      return "BLOB";
    case JetKind::kUnknown:
      break;
  }
  return "";
}

JetType TypeFromDeclared(const std::string& declared) {
  const std::string d = Lower(Trim(declared));
  // "TEXT(40)" gives 40; a size that atoi reads as zero or less, such as "text(abc)", falls back
  // to 255.
  if (d.rfind("text(", 0) == 0) {
    const int n = std::atoi(d.c_str() + 5);
    return {JetKind::kText, n > 0 ? n : 255};
  }
  // A bare "text" with no size is memo, so only the TEXT(n) form yields a sized text column.
  if (d == "text") return {JetKind::kMemo, 0};
  if (d == "longtext") return {JetKind::kMemo, 0};
  if (d == "integer" || d == "int") return {JetKind::kLong, 0};
  if (d == "smallint") return {JetKind::kShort, 0};
  if (d == "tinyint") return {JetKind::kByte, 0};
  if (d == "bit") return {JetKind::kBoolean, 0};
  if (d == "currency") return {JetKind::kCurrency, 0};
  if (d == "double" || d == "real") return {JetKind::kDouble, 0};
  if (d == "float4") return {JetKind::kSingle, 0};
  if (d == "datetime") return {JetKind::kDateTime, 0};
  if (d == "blob") return {JetKind::kBinary, 0};
  // Any other declared type is unknown, and ConvertForColumn stores values for such a column
  // unchanged.
  return {JetKind::kUnknown, 0};
}

std::optional<JetType> TypeFromJetName(const std::string& name, std::optional<int> size) {
  const std::string n = Lower(name);
  auto text = [&]() -> std::optional<JetType> {
    // A text type with no size gets 255; a size outside 1..255, such as text(300), is rejected.
    const int s = size.value_or(255);
    if (s < 1 || s > 255) return std::nullopt;
    return JetType{JetKind::kText, s};
  };
  if (n == "text" || n == "string" || n == "varchar" || n == "char" || n == "nvarchar" ||
      n == "nchar" || n == "alphanumeric" || n == "character")
    return text();
  // For example, LONG(4) gives nothing.
  if (size) return std::nullopt;  // only text types take a size
  if (n == "memo" || n == "longtext" || n == "longchar" || n == "note" || n == "ntext")
    return JetType{JetKind::kMemo, 0};
  if (n == "long" || n == "integer" || n == "int" || n == "integer4")
    return JetType{JetKind::kLong, 0};
  if (n == "short" || n == "smallint" || n == "integer2") return JetType{JetKind::kShort, 0};
  if (n == "byte" || n == "tinyint" || n == "integer1") return JetType{JetKind::kByte, 0};
  if (n == "bit" || n == "yesno" || n == "logical" || n == "logical1" || n == "boolean")
    return JetType{JetKind::kBoolean, 0};
  if (n == "money" || n == "currency") return JetType{JetKind::kCurrency, 0};
  if (n == "double" || n == "float" || n == "float8" || n == "number" || n == "ieeedouble")
    return JetType{JetKind::kDouble, 0};
  if (n == "single" || n == "real" || n == "float4" || n == "ieeesingle")
    return JetType{JetKind::kSingle, 0};
  if (n == "date" || n == "datetime" || n == "time" || n == "timestamp")
    return JetType{JetKind::kDateTime, 0};
  if (n == "binary" || n == "varbinary" || n == "image" || n == "longbinary" || n == "general" ||
      n == "oleobject")
    return JetType{JetKind::kBinary, 0};
  return std::nullopt;
}

int TypeCode(const JetType& type) {
  // Packs the kind index times 1000 plus the size. text(50) is 50, and double (index 7) is 7000.
  // TypeFromCode recovers it only while the size is below 1000.
  return static_cast<int>(type.kind) * 1000 + type.size;
}

JetType TypeFromCode(int code) {
  const int kind = code / 1000;
  // A kind outside the enum gives the default type (unknown, size 0), whose values pass
  // unconverted.
  if (kind < 0 || kind > static_cast<int>(JetKind::kUnknown)) return {};
  return {static_cast<JetKind>(kind), code % 1000};
}

std::optional<DbValue> ConvertForColumn(const DbValue& value, const JetType& type,
                                        std::string* error) {
  // This first switch handles the kinds where NULL is not stored as NULL. Binary and unknown
  // values pass unchanged, NULL included, and a NULL yes/no becomes 0 (false).
  switch (type.kind) {
    case JetKind::kUnknown:
    case JetKind::kBinary:
      return value;
    case JetKind::kBoolean: {
      if (value.IsNull()) return DbValue(std::int64_t{0});
      std::optional<double> d = NumericOf(value);
      if (!d) {
        *error = kMismatch;
        return std::nullopt;
      }
      // Any nonzero number is true (-1): 5, "1" and "yes" give -1, 0 and "no" give 0, and "maybe"
      // is a mismatch.
      return DbValue(std::int64_t{*d != 0.0 ? -1 : 0});
    }
    default:
      break;
  }
  if (value.IsNull()) return value;
  switch (type.kind) {
    case JetKind::kText:
    case JetKind::kMemo: {
      // A number is turned into text before the length test. The integer 12345 becomes "12345",
      // five characters, too long for text(4). Length is counted in characters, not bytes.
      std::string text = value.IsText()      ? value.Text()
                         : value.IsInteger() ? std::to_string(value.Integer())
                                             : FloatText(value.Float());
      if (type.kind == JetKind::kText && CharLength(text) > type.size) {
        *error = kTooLong;
        return std::nullopt;
      }
      return DbValue(std::move(text));
    }
    case JetKind::kLong:
      // Doubles round half to even, so 2.5 gives 2 and "3.5" gives 4; 70000 into a short
      // overflows.
      return ToInteger(value, -2147483648LL, 2147483647LL, error);
    case JetKind::kShort:
      return ToInteger(value, -32768, 32767, error);
    case JetKind::kByte:
      return ToInteger(value, 0, 255, error);
    case JetKind::kCurrency: {
      std::optional<Currency> c;
      if (value.IsInteger()) {
        // This bound keeps the multiplication by 10000 below within int64 (max about 9.223e18).
        if (value.Integer() > 922337203685477LL || value.Integer() < -922337203685477LL) {
          *error = kOverflow;
          return std::nullopt;
        }
        c = Currency::FromRaw(value.Integer() * 10000);
      } else if (value.IsFloat()) {
        c = Currency::FromDouble(value.Float());
      } else {
        // A text that Currency::Parse rejects is a mismatch. A failure on the integer or float
        // path reports overflow at the check below.
        c = Currency::Parse(Trim(value.Text()));
        if (!c) {
          *error = kMismatch;
          return std::nullopt;
        }
      }
      if (!c) {
        *error = kOverflow;
        return std::nullopt;
      }
      // Whole amounts are stored as integers (raw 120000 gives 12), and others as doubles (raw
      // 123400 gives 12.34).
      if (c->Raw() % 10000 == 0) return DbValue(std::int64_t{c->Raw() / 10000});
      return DbValue(c->ToDouble());
    }
    case JetKind::kDouble:
    case JetKind::kSingle: {
      // A text must parse as a complete number; integers and floats go through NumberOrZero.
      if (value.IsText()) {
        std::optional<double> d = ParseNumberText(value.Text());
        if (!d) {
          *error = kMismatch;
          return std::nullopt;
        }
        return DbValue(*d);
      }
      double d = value.NumberOrZero();
      // A single is narrowed to float and widened again, so the stored double has single
      // precision.
      if (type.kind == JetKind::kSingle) d = static_cast<double>(static_cast<float>(d));
      return DbValue(d);
    }
    case JetKind::kDateTime: {
      if (value.IsText()) {
        // Date forms are tried first and plain numbers second: "2024-03-05" is a date, while "3.5"
        // lacks a third part and becomes day number 3.5.
        std::optional<double> d = ParseDateText(value.Text());
        if (!d) d = ParseNumberText(value.Text());
        if (!d) {
          *error = kMismatch;
          return std::nullopt;
        }
        return DbValue(*d);
      }
      return DbValue(value.NumberOrZero());
    }
    default:
      return value;
  }
}

}  // namespace quillo::engine
