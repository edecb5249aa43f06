// The value rules every write applies, the date texts the statements use,
// and LIKE patterns.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "book/engine/jet_type.h"
#include "book/engine/sql_functions.h"

namespace quillo {
// gtest uses this overload to print DbValue in failure messages, and it sits in namespace quillo
// so argument-dependent lookup finds it. Each kind is tested separately, so a value of none of
// these kinds prints nothing.
void PrintTo(const DbValue& v, std::ostream* os) {
  if (v.IsNull()) *os << "NULL";
  if (v.IsInteger()) *os << v.Integer();
  if (v.IsFloat()) *os << v.Float() << " (float)";
  if (v.IsText()) *os << '"' << v.Text() << '"';
}
}  // namespace quillo

namespace quillo::engine {
namespace {

// One row of the table below: the value written, the target column type, and what should be
// stored.
struct Conversion {
  DbValue in;
  JetType type;
  std::optional<DbValue> out;  // nothing: refused
};

TEST(EngineValuesTest, WritesConvertAsTheDesktopEngineDoes) {
  const JetType text5{JetKind::kText, 5};
  const JetType memo{JetKind::kMemo, 0};
  const JetType lng{JetKind::kLong, 0};
  const JetType shrt{JetKind::kShort, 0};
  const JetType byte{JetKind::kByte, 0};
  const JetType yesno{JetKind::kBoolean, 0};
  const JetType money{JetKind::kCurrency, 0};
  const JetType date{JetKind::kDateTime, 0};
  const JetType dbl{JetKind::kDouble, 0};
  // Worked rules: text length counts characters, so five CJK characters fit text(5) though they
  // take 15 bytes in UTF-8, while six emoji don't. Long stops at 2147483647. Integers round halves
  // to even (2.5→2, 3.5→4). Currency keeps four decimals, also half to even (1.23456→1.2346,
  // 0.00005→0, 0.00015→0.0002). Yes/no stores true as -1 and null as 0. A date becomes a day
  // serial plus the fraction of a day: 12:00 adds .5, 06:00 .25, 18:00 .75.
  const Conversion cases[] = {
      {DbValue("abcde"), text5, DbValue("abcde")},
      {DbValue("abcdef"), text5, std::nullopt},
      {DbValue("我的家我的"), text5, DbValue("我的家我的")},  // characters, not bytes
      {DbValue("😀😀😀😀😀😀"), text5, std::nullopt},
      {DbValue(2.5), text5, DbValue("2.5")},
      {DbValue(std::string(100000, 'x')), memo, DbValue(std::string(100000, 'x'))},
      {DbValue(), text5, DbValue()},
      {DbValue(2147483647), lng, DbValue(std::int64_t{2147483647})},
      {DbValue(std::int64_t{2147483648}), lng, std::nullopt},
      {DbValue(2.5), lng, DbValue(std::int64_t{2})},  // halves to even
      {DbValue(3.5), lng, DbValue(std::int64_t{4})},
      {DbValue(" 12 "), lng, DbValue(std::int64_t{12})},
      {DbValue("12x"), lng, std::nullopt},
      {DbValue(-32768), shrt, DbValue(std::int64_t{-32768})},
      {DbValue(32768), shrt, std::nullopt},
      {DbValue(255), byte, DbValue(std::int64_t{255})},
      {DbValue(-1), byte, std::nullopt},
      {DbValue(256), byte, std::nullopt},
      {DbValue("True"), yesno, DbValue(std::int64_t{-1})},
      {DbValue("false"), yesno, DbValue(std::int64_t{0})},
      {DbValue("Yes"), yesno, DbValue(std::int64_t{-1})},
      {DbValue(1), yesno, DbValue(std::int64_t{-1})},
      {DbValue(), yesno, DbValue(std::int64_t{0})},
      {DbValue("maybe"), yesno, std::nullopt},
      {DbValue(1.23456), money, DbValue(1.2346)},
      {DbValue("0.00005"), money, DbValue(std::int64_t{0})},  // half to even: 0.0000
      {DbValue("0.00015"), money, DbValue(0.0002)},
      {DbValue(7), money, DbValue(std::int64_t{7})},
      {DbValue("1e300"), money, std::nullopt},
      {DbValue("2024-01-31"), date, DbValue(45322.0)},
      {DbValue("1/31/2024 12:00:00"), date, DbValue(45322.5)},
      {DbValue("2024-01-31T06:00"), date, DbValue(45322.25)},
      {DbValue("1/31/24"), date, DbValue(45322.0)},
      {DbValue("2024-1-31 18:00"), date, DbValue(45322.75)},
      {DbValue("31.31.2024"), date, std::nullopt},
      {DbValue(45322.5), date, DbValue(45322.5)},
      {DbValue("1.5"), dbl, DbValue(1.5)},
      {DbValue("x"), dbl, std::nullopt},
  };
  for (const Conversion& c : cases) {
    std::string error;
    // On refusal ConvertForColumn returns nullopt and fills error; the assertions below require a
    // message for every refusal.
    std::optional<DbValue> got = ConvertForColumn(c.in, c.type, &error);
    SCOPED_TRACE(DeclaredType(c.type) + " <- " +
                 (c.in.IsText() ? c.in.Text() : std::to_string(c.in.NumberOrZero())));
    ASSERT_EQ(got.has_value(), c.out.has_value()) << error;
    if (got) {
      EXPECT_EQ(*got, *c.out);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(EngineValuesTest, DeclaredTypesReadBack) {
  for (const char* name : {"text", "string", "memo", "LONG", "integer", "short", "Byte", "money",
                           "currency", "Bit", "date", "datetime", "DOUBLE", "single"}) {
    // Each name parsed without a size must round-trip through DeclaredType and TypeFromDeclared to
    // the same JetType.
    std::optional<JetType> t = TypeFromJetName(name, std::nullopt);
    ASSERT_TRUE(t) << name;
    EXPECT_EQ(TypeFromDeclared(DeclaredType(*t)), *t) << name;
  }
  EXPECT_EQ(TypeFromJetName("text", 20), (JetType{JetKind::kText, 20}));
  // A text size above 255 is refused, and so is a size given to a kind that takes none, such as
  // integer.
  EXPECT_FALSE(TypeFromJetName("text", 256));
  EXPECT_FALSE(TypeFromJetName("integer", 4));
  EXPECT_FALSE(TypeFromJetName("varchar2", std::nullopt));
}

TEST(EngineValuesTest, LikePatternsIgnoreCase) {
  struct Like {
    const char* pattern;
    const char* text;
    bool match;
  };
  // '%' matches any run including none and '_' exactly one character, a CJK character counting as
  // one; case is ignored for accented and full-width letters too. An empty pattern does not match
  // non-empty text.
  const Like cases[] = {
      {" %", " lead", true},     {" %", "lead", false}, {"% ", "trail ", true},
      {"%", "", true},           {"a_c", "ABC", true},  {"a_c", "abbc", false},
      {"%ÉTÉ", "société", true}, {"Ｃ%", "ｃ1", true},  {"100%", "100% sure", true},
      {"%x%y", "axbxcy", true},  {"_", "我", true},     {"", "a", false},
  };
  for (const Like& c : cases) {
    EXPECT_EQ(JetLike(c.pattern, c.text), c.match) << c.pattern << " / " << c.text;
  }
}

}  // namespace
}  // namespace quillo::engine
