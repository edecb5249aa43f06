/*
 * Registers the dialect's operators, scalar functions, exact sum aggregate and case-ignoring
 * collation on a SQLite connection, so translated statements can call them by name. Each scalar
 * callback reads its arguments through ValueFromSqlite or NumberArg. It computes with the jet_type
 * helpers (ConvertForColumn, ParseNumberText, ParseDateText, FloatText) and sets its result or an
 * error on the context. Most named functions share one callback, Scalar, which picks its operation
 * from the name given as user data at registration. The sum aggregate keeps a SumState for each
 * group in SQLite's aggregate context. RegisterSqlFunctions has to run on a connection before
 * statements that use these names are prepared.
 */
#include "book/engine/sql_functions.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <string>

#include "book/engine/jet_translator.h"
#include "book/engine/jet_type.h"
#include "platform/case_fold.h"
#include "platform/currency.h"
#include "platform/date_time.h"

namespace quillo::engine {

namespace {

// True when no byte has its high bit set; this lets CompareNoCase skip the Unicode comparison.
bool IsAscii(const char* s, int n) {
  for (int i = 0; i < n; ++i) {
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  }
  return true;
}

int AsciiFold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// Collation callback: SQLite passes lengths and buffers that are not null-terminated, and the
// user-data pointer is unused.
int Collate(void*, int a_len, const void* a, int b_len, const void* b) {
  return CompareNoCase(static_cast<const char*>(a), a_len, static_cast<const char*>(b), b_len);
}

void ResultValue(sqlite3_context* ctx, const DbValue& v) {
  if (v.IsNull()) {
    sqlite3_result_null(ctx);
  } else if (v.IsInteger()) {
    sqlite3_result_int64(ctx, v.Integer());
  } else if (v.IsFloat()) {
    sqlite3_result_double(ctx, v.Float());
  } else {
    // SQLITE_TRANSIENT makes SQLite copy the text, because the DbValue's string belongs to the
    // caller and is gone after the callback returns.
    sqlite3_result_text(ctx, v.Text().data(), static_cast<int>(v.Text().size()), SQLITE_TRANSIENT);
  }
}

std::string TextOf(sqlite3_value* v) {
  // The text is fetched before the byte count so that the count describes the UTF-8 form just
  // produced; a NULL value gives an empty string.
  const unsigned char* t = sqlite3_value_text(v);
  return t ? std::string(reinterpret_cast<const char*>(t),
                         static_cast<size_t>(sqlite3_value_bytes(v)))
           : std::string();
}

bool AnyNull(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i) {
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
  }
  return false;
}

// A number from a value; a text that is no number is a type mismatch.
bool NumberArg(sqlite3_context* ctx, sqlite3_value* v, double* out) {
  // Integers and floats are read as doubles; a text must be a whole number text (" 12 " gives 12,
  // "12a" is an error). On false the error is already set, so callers only return.
  const int type = sqlite3_value_type(v);
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
    *out = sqlite3_value_double(v);
    return true;
  }
  std::optional<double> d = ParseNumberText(TextOf(v));
  if (!d) {
    sqlite3_result_error(ctx, "Data type mismatch in criteria expression.", -1);
    return false;
  }
  *out = *d;
  return true;
}

void ResultNumber(sqlite3_context* ctx, double d) {
  // Whole values under 9e15 in magnitude come back as integers (7.0 gives 7); the bound stays
  // below 2^53 (about 9.007e15), where doubles still hold every integer exactly.
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15) {
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
  } else {
    sqlite3_result_double(ctx, d);
  }
}

void JetVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // The second argument is a TypeCode, and the first is converted for that type by
  // ConvertForColumn. A failed conversion becomes the statement's error.
  const JetType type = TypeFromCode(sqlite3_value_int(argv[1]));
  std::string error;
  std::optional<DbValue> v = ConvertForColumn(ValueFromSqlite(argv[0]), type, &error);
  if (!v) {
    sqlite3_result_error(ctx, error.c_str(), -1);
    return;
  }
  ResultValue(ctx, *v);
}

// '+': numbers add; two texts (or a text and a number that is no number)
// join; NULL stays NULL.
void JetAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const int ta = sqlite3_value_type(argv[0]);
  const int tb = sqlite3_value_type(argv[1]);
  // Blobs count as text, as in ValueFromSqlite.
  const bool text_a = ta == SQLITE_TEXT || ta == SQLITE_BLOB;
  const bool text_b = tb == SQLITE_TEXT || tb == SQLITE_BLOB;
  if (text_a && text_b) {
    const std::string s = TextOf(argv[0]) + TextOf(argv[1]);
    return sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
    // Two integers add exactly. On int64 overflow the addition falls through to the double path,
    // so INT64_MAX + 1 gives about 9.223e18 as a float.
    sqlite3_int64 r;
    if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r))
      return sqlite3_result_int64(ctx, r);
  }
  // Otherwise both sides must be numbers: 1 + "2" gives 3.0 as a double, and a text that is no
  // number stops with the mismatch error from NumberArg.
  double a = 0, b = 0;
  if (!NumberArg(ctx, argv[0], &a) || !NumberArg(ctx, argv[1], &b)) return;
  sqlite3_result_double(ctx, a + b);
}

// '&': joins the text forms; NULL counts as empty text.
void JetConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  std::string s;
  for (int i = 0; i < argc; ++i) {
    // A NULL matches no branch and adds nothing, so "a" & NULL gives "a", and NULL & NULL gives
    // empty text, not NULL.
    const DbValue v = ValueFromSqlite(argv[i]);
    if (v.IsText()) {
      s += v.Text();
    } else if (v.IsInteger()) {
      s += std::to_string(v.Integer());
    } else if (v.IsFloat()) {
      s += FloatText(v.Float());
    }
  }
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void JetDiv(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double a = 0, b = 0;
  if (!NumberArg(ctx, argv[0], &a) || !NumberArg(ctx, argv[1], &b)) return;
  // The test comes after parsing, so "0" as a divisor errors as well; the result is always a
  // double (6 / 3 gives 2.0).
  if (b == 0) return sqlite3_result_error(ctx, "Division by zero.", -1);
  sqlite3_result_double(ctx, a / b);
}

// "\" and Mod round both operands to whole numbers first; NULL in, NULL out.
// False when the result is already set (NULL, a bad operand, division by zero).
bool WholeOperands(sqlite3_context* ctx, int argc, sqlite3_value** argv, double* a, double* b) {
  if (AnyNull(argc, argv)) {
    sqlite3_result_null(ctx);
    return false;
  }
  if (!NumberArg(ctx, argv[0], a) || !NumberArg(ctx, argv[1], b)) return false;
  *a = std::nearbyint(*a);
  *b = std::nearbyint(*b);
  // The test follows rounding, so a divisor of 0.4 rounds to 0 and errors.
  if (*b == 0) {
    sqlite3_result_error(ctx, "Division by zero.", -1);
    return false;
  }
  return true;
}

void JetIntDiv(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  double a = 0, b = 0;
  if (WholeOperands(ctx, argc, argv, &a, &b)) ResultNumber(ctx, std::trunc(a / b));
}

void JetMod(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  double a = 0, b = 0;
  // fmod keeps the sign of the dividend: -7 Mod 2 gives -1, and 7 Mod -2 gives 1.
  if (WholeOperands(ctx, argc, argv, &a, &b)) ResultNumber(ctx, std::fmod(a, b));
}

void JetPow(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double a = 0, b = 0;
  if (!NumberArg(ctx, argv[0], &a) || !NumberArg(ctx, argv[1], &b)) return;
  const double r = std::pow(a, b);
  // Both an infinite result (10 ^ 400) and NaN ((-8) ^ 0.5) report Overflow.
  if (!std::isfinite(r)) return sqlite3_result_error(ctx, "Overflow.", -1);
  sqlite3_result_double(ctx, r);
}

// Len: characters of the text form.
void JetLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const DbValue v = ValueFromSqlite(argv[0]);
  if (v.IsNull()) return sqlite3_result_null(ctx);
  // A number is measured by its text form: 123 gives 3, and 1.5 gives 3.
  const std::string s = v.IsText()      ? v.Text()
                        : v.IsInteger() ? std::to_string(v.Integer())
                                        : FloatText(v.Float());
  sqlite3_result_int(ctx, CharLength(s));
}

// Registered under the name like, for two and three arguments, so SQLite's LIKE operator calls it.
// SQLite passes the pattern first and the text second, the order JetLike takes. The three-argument
// (ESCAPE) form exists only to report an error.
void LikeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  if (argc == 3) {
    return sqlite3_result_error(ctx, "LIKE ... ESCAPE is not supported.", -1);
  }
  sqlite3_result_int(ctx, JetLike(TextOf(argv[0]), TextOf(argv[1])) ? 1 : 0);
}

// Sum that is exact for currency: values with at most 4 decimals are added
// as whole units of 0.0001; anything else falls back to floating point.
struct SumState {
  // Whether any non-NULL value has been seen; SQLite zero-fills the new context, so this is false
  // on the first step.
  bool any = false;
  // Stays true while every input is an integer; any other input makes the final result a double.
  bool all_integer = true;
  bool exact = true;
  std::int64_t units = 0;  // value × 10000 of the exact part
  double other = 0;        // the inexact part
};

void SumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const int type = sqlite3_value_type(argv[0]);
  if (type == SQLITE_NULL) return;
  // The assignment below runs once per group and sets the true defaults of all_integer and exact,
  // which zero-filling alone would leave false.
  auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
  if (!st) return sqlite3_result_error_nomem(ctx);
  if (!st->any) *st = SumState{};
  st->any = true;
  double d = 0;
  // An integer is scaled to units and added exactly; if the multiplication or the sum overflows it
  // goes to the floating part.
  if (type == SQLITE_INTEGER) {
    const sqlite3_int64 i = sqlite3_value_int64(argv[0]);
    sqlite3_int64 scaled, sum;
    if (!__builtin_mul_overflow(i, sqlite3_int64{10000}, &scaled) &&
        !__builtin_add_overflow(st->units, scaled, &sum)) {
      st->units = sum;
      return;
    }
    d = static_cast<double>(i);
  } else {
    st->all_integer = false;
    if (!NumberArg(ctx, argv[0], &d)) return;
    // A float is exact only when it equals its own four-decimal currency value: 1.25 adds 12500
    // units, and 1/3 goes to `other`.
    std::optional<Currency> c = Currency::FromDouble(d);
    sqlite3_int64 sum;
    if (c && c->ToDouble() == d && !__builtin_add_overflow(st->units, c->Raw(), &sum)) {
      st->units = sum;
      return;
    }
  }
  // Once any value lands here, the final result is a double that includes `other`.
  st->exact = false;
  st->other += d;
}

void SumFinal(sqlite3_context* ctx) {
  auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
  if (!st || !st->any) return sqlite3_result_null(ctx);
  // An integer-only exact sum returns an integer (2 + 3 gives 5); any float input gives a double
  // even when the total is whole (1.5 + 1.5 gives 3.0).
  if (st->all_integer && st->exact && st->units % 10000 == 0)
    return sqlite3_result_int64(ctx, st->units / 10000);
  const double exact_part = Currency::FromRaw(st->units).ToDouble();
  // The units are turned into a double once, at the end: 1.25 + 2.5 are 37500 units, which gives
  // 3.75.
  sqlite3_result_double(ctx, st->exact ? exact_part : exact_part + st->other);
}

void TextFn(sqlite3_context* ctx, const std::string& s) {
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

std::string TextForm(const DbValue& v) {
  if (v.IsText()) return v.Text();
  if (v.IsInteger()) return std::to_string(v.Integer());
  if (v.IsFloat()) return FloatText(v.Float());
  return "";
}

// Offsets of UTF-8 characters.
size_t CharOffset(const std::string& s, long long chars) {
  // Byte offset after skipping `chars` UTF-8 characters; it stops at the end and gives 0 for zero
  // or negative counts, so "Héllo" with 2 gives byte 3.
  size_t i = 0;
  while (i < s.size() && chars > 0) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    --chars;
  }
  return i;
}

// The dialect's scalar functions, by name.
void Scalar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // The operation name registered with kScalars, such as "mid".
  const std::string name = static_cast<const char*>(sqlite3_user_data(ctx));
  // A NULL in any argument gives NULL, including the count argument of Left, Right and Mid.
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const DbValue a = ValueFromSqlite(argv[0]);
  // UCase changes ASCII letters only, while LCase lowers ASCII and then applies FoldCase to the
  // rest.
  if (name == "ucase" || name == "lcase") {
    std::string s = TextForm(a);
    for (char& c : s) {
      if (name == "ucase" && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (name == "lcase" && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    if (name == "lcase") s = FoldCase(s);
    return TextFn(ctx, s);
  }
  if (name == "trim" || name == "ltrim" || name == "rtrim") {
    std::string s = TextForm(a);
    // Only spaces are trimmed, not tabs or line breaks.
    size_t b = 0, e = s.size();
    if (name != "rtrim")
      while (b < e && s[b] == ' ') ++b;
    if (name != "ltrim")
      while (e > b && s[e - 1] == ' ') --e;
    return TextFn(ctx, s.substr(b, e - b));
  }
  if (name == "left" || name == "right" || name == "mid") {
    const std::string s = TextForm(a);
    double n1 = 0, n2 = 0;
    if (!NumberArg(ctx, argv[1], &n1)) return;
    if (argc > 2 && !NumberArg(ctx, argv[2], &n2)) return;
    // Counts are truncated toward zero and clamped at the end: Left("abc", 5) gives "abc",
    // Mid("abcdef", 2, 3) gives "bcd", and Right("abcdef", 2) starts at character 4 and gives
    // "ef".
    if (n1 < 0 || n2 < 0 || (name == "mid" && n1 < 1))
      return sqlite3_result_error(ctx, "Invalid procedure call.", -1);
    const long long len = CharLength(s);
    long long from = 0, count = 0;
    if (name == "left") {
      count = static_cast<long long>(n1);
    } else if (name == "right") {
      count = std::min(len, static_cast<long long>(n1));
      from = len - count;
    } else {
      from = static_cast<long long>(n1) - 1;
      count = argc > 2 ? static_cast<long long>(n2) : len;
    }
    const size_t b = CharOffset(s, from);
    const size_t e = b + CharOffset(s.substr(b), count);
    return TextFn(ctx, s.substr(b, e - b));
  }
  if (name == "cstr") return TextFn(ctx, TextForm(a));
  double d = 0;
  if (name == "cdate") {
    // A text must be a date form, with no fallback to numbers as in ConvertForColumn, so "45356"
    // is a type mismatch; a number is returned as a day number.
    if (a.IsText()) {
      std::optional<double> day = ParseDateText(a.Text());
      if (!day) return sqlite3_result_error(ctx, "Type mismatch.", -1);
      return sqlite3_result_double(ctx, *day);
    }
    return sqlite3_result_double(ctx, a.NumberOrZero());
  }
  // Every remaining function takes a number; texts must parse completely.
  if (!NumberArg(ctx, argv[0], &d)) return;
  // An integer argument keeps an integer result through ResultNumber, and a float stays a double:
  // Abs(-2.0) gives 2.0.
  if (name == "abs")
    return a.IsInteger() ? ResultNumber(ctx, std::fabs(d))
                         : sqlite3_result_double(ctx, std::fabs(d));
  // Int floors and Fix truncates: Int(-2.5) gives -3, and Fix(-2.5) gives -2.
  if (name == "int") return ResultNumber(ctx, std::floor(d));
  if (name == "fix") return ResultNumber(ctx, std::trunc(d));
  if (name == "sgn") return sqlite3_result_int(ctx, d > 0 ? 1 : d < 0 ? -1 : 0);
  if (name == "clng" || name == "cint") {
    // Rounds half to even before the range test: CInt(2.5) gives 2, and CInt(32767.6) rounds to
    // 32768 and overflows. The range is -32768..32767 for CInt.
    const double r = std::nearbyint(d);
    const double lim = name == "cint" ? 32767.0 : 2147483647.0;
    if (r > lim || r < -lim - 1) return sqlite3_result_error(ctx, "Overflow.", -1);
    return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r));
  }
  if (name == "cdbl") return sqlite3_result_double(ctx, d);
  if (name == "ccur") return sqlite3_result_double(ctx, RoundToCurrency(d));
  if (name == "round") {
    double places = 0;
    if (argc > 1 && !NumberArg(ctx, argv[1], &places)) return;
    // Places are rounded to a whole number, and the scaled value rounds half to even: Round(2.5)
    // gives 2.0 and Round(3.5) gives 4.0, always as doubles.
    const double scale = std::pow(10.0, std::nearbyint(places));
    return sqlite3_result_double(ctx, std::nearbyint(d * scale) / scale);
  }
  if (name == "year" || name == "month" || name == "day") {
    // The argument is read as a day number; one that DecodeDateTime rejects is an invalid date.
    std::optional<CalendarDateTime> cal = DecodeDateTime(d);
    if (!cal) return sqlite3_result_error(ctx, "Invalid date.", -1);
    return sqlite3_result_int(ctx, name == "year"    ? cal->year
                                   : name == "month" ? cal->month
                                                     : cal->day);
  }
  sqlite3_result_error(ctx, "Unknown function.", -1);
}

void NowFn(sqlite3_context* ctx, int, sqlite3_value**) {
  // With user data "date", the current time goes through DateOf; with "now" it is returned
  // unchanged.
  const bool date_only = std::strcmp(static_cast<const char*>(sqlite3_user_data(ctx)), "date") == 0;
  const TDateTime now = Now();
  sqlite3_result_double(ctx, date_only ? DateOf(now) : now);
}

}  // namespace

int CompareNoCase(const char* a, int a_len, const char* b, int b_len) {
  // Both sides ASCII: compares byte by byte with A..Z folded, and a shorter prefix sorts first, so
  // "abc" against "ABCD" gives -1. Otherwise CompareText compares the whole texts, and its result
  // is reduced to -1, 0 or 1.
  if (IsAscii(a, a_len) && IsAscii(b, b_len)) {
    const int n = a_len < b_len ? a_len : b_len;
    for (int i = 0; i < n; ++i) {
      const int ca = AsciiFold(static_cast<unsigned char>(a[i]));
      const int cb = AsciiFold(static_cast<unsigned char>(b[i]));
      if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a_len == b_len ? 0 : (a_len < b_len ? -1 : 1);
  }
  const int c = CompareText(std::string_view(a, static_cast<size_t>(a_len)),
                            std::string_view(b, static_cast<size_t>(b_len)));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Matching works on whole UTF-8 characters after FoldCase. '%' matches any run, including an empty
// one, and '_' matches exactly one character. star_p records the last '%', and star_t the text
// position it covers so far. On a mismatch the '%' takes one more character and matching resumes
// after it. For "a%c" against "abcc", the first 'c' of the text matches the pattern's last 'c',
// but text remains. So the '%' widens again, and the final 'c' matches.
bool JetLike(const std::string& pattern, const std::string& text) {
  // Split both into folded characters, then match with backtracking over '%'.
  auto chars = [](const std::string& s) {
    std::vector<std::string> out;
    const std::string f = FoldCase(s);
    for (size_t i = 0; i < f.size();) {
      size_t j = i + 1;
      while (j < f.size() && (static_cast<unsigned char>(f[j]) & 0xC0) == 0x80) ++j;
      out.push_back(f.substr(i, j - i));
      i = j;
    }
    return out;
  };
  const std::vector<std::string> p = chars(pattern);
  const std::vector<std::string> t = chars(text);
  size_t pi = 0, ti = 0, star_p = std::string::npos, star_t = 0;
  while (ti < t.size()) {
    if (pi < p.size() && p[pi] == "%") {
      star_p = pi++;
      star_t = ti;
    } else if (pi < p.size() && (p[pi] == "_" || p[pi] == t[ti])) {
      ++pi;
      ++ti;
    } else if (star_p != std::string::npos) {
      pi = star_p + 1;
      ti = ++star_t;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == "%") ++pi;
  // Trailing '%'s match empty, so "ab%" matches "ab".
  return pi == p.size();
}

DbValue ValueFromSqlite(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      return DbValue(static_cast<std::int64_t>(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
      return DbValue(sqlite3_value_double(value));
    case SQLITE_TEXT:
    case SQLITE_BLOB:
      // Blobs come back as text; NULL and any other type give an empty DbValue.
      return DbValue(TextOf(value));
    default:
      return DbValue();
  }
}

// Each registration runs only while rc is SQLITE_OK, so the first failing code is the one
// returned. The scalars take any argument count (-1), so SQLite does not check how many are
// passed.
int RegisterSqlFunctions(sqlite3* db) {
  const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  int rc = sqlite3_create_collation(db, kNoCaseCollation, SQLITE_UTF8, nullptr, Collate);
  auto add = [&](const char* name, int argc, void (*fn)(sqlite3_context*, int, sqlite3_value**),
                 void* data = nullptr, int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC) {
    if (rc == SQLITE_OK)
      rc = sqlite3_create_function(db, name, argc, flags, data, fn, nullptr, nullptr);
  };
  add("jetval", 2, JetVal);
  add("jet_add", 2, JetAdd);
  add("jet_concat", 2, JetConcat);
  add("jet_div", 2, JetDiv);
  add("jet_idiv", 2, JetIntDiv);
  add("jet_mod", 2, JetMod);
  add("jet_pow", 2, JetPow);
  add("jet_len", 1, JetLen);
  add("like", 2, LikeFn);
  add("like", 3, LikeFn);
  static const char* const kScalars[][2] = {
      {"jet_ucase", "ucase"}, {"jet_lcase", "lcase"}, {"jet_trim", "trim"},
      {"jet_ltrim", "ltrim"}, {"jet_rtrim", "rtrim"}, {"jet_left", "left"},
      {"jet_right", "right"}, {"jet_mid", "mid"},     {"jet_abs", "abs"},
      {"jet_int", "int"},     {"jet_fix", "fix"},     {"jet_year", "year"},
      {"jet_month", "month"}, {"jet_day", "day"},     {"jet_cstr", "cstr"},
      {"jet_clng", "clng"},   {"jet_cint", "cint"},   {"jet_cdbl", "cdbl"},
      {"jet_ccur", "ccur"},   {"jet_cdate", "cdate"}, {"jet_sgn", "sgn"},
      {"jet_round", "round"}};
  // The user data points at string literals, which last for the whole program; the const_cast only
  // satisfies the void* parameter.
  for (const auto& s : kScalars) add(s[0], -1, Scalar, const_cast<char*>(s[1]));
  // Registered without SQLITE_DETERMINISTIC, because the result changes from call to call.
  add("jet_now", 0, NowFn, const_cast<char*>("now"), SQLITE_UTF8);
  add("jet_date", 0, NowFn, const_cast<char*>("date"), SQLITE_UTF8);
  if (rc == SQLITE_OK) {
    // Registered directly, because `add` only passes a scalar callback and no step or final
    // functions.
    rc = sqlite3_create_function(db, "jet_sum", 1, det, nullptr, nullptr, SumStep, SumFinal);
  }
  return rc;
}

}  // namespace quillo::engine
