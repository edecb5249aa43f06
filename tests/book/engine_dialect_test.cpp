// The desktop dialect's statements and what they give on the test book:
// one table of cases per feature, statement → expected rows ("a|b;c|d").

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/lf_query.h"
#include "engine_fixture.h"
#include "platform/text_helpers.h"

namespace quillo::test {
namespace {

// Runs SQL statements through the fixture's engine connection on a freshly built test book and
// compares the text that Rows gives with an expected string, one parameterized case per behaviour.
// Each Case's setup statements must all succeed before its query runs, and the first one that
// fails stops that case. The suites are grouped by feature: literals, text comparison, functions,
// queries, writes and keys. Refusal cases run a statement that must fail, and they compare a full
// dump of TBStdAcct taken before and after it. A few single tests cover a byte column whose range
// only matters when a row is written, text with quotes and control characters making a round trip,
// and which of two same-named columns a joined star select gives.
struct Case {
  const char* what;
  std::vector<std::string> setup;  // statements that must run first
  // Read with Rows, so the result comes out flattened: '|' between columns, ';' between rows, NULL
  // for null fields and empty text when there are no rows.
  std::string query;
  std::string expected;  // Rows() of the query
};

// Lets gtest print a parameter by its description rather than by its bytes; gtest finds it by
// argument-dependent lookup because it sits in the same namespace as Case.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.what;
}

class DialectTest : public EngineTest, public ::testing::WithParamInterface<Case> {};

// The book is built per case, so setup statements from one case never reach another. The ASSERT
// stops the case at the first failing setup statement, and the streamed sql names that statement
// in the failure message.
TEST_P(DialectTest, GivesJetsAnswer) {
  BuildTestBook();
  const Case& c = GetParam();
  for (const std::string& sql : c.setup) ASSERT_TRUE(Exec(sql)) << sql;
  EXPECT_EQ(Rows(c.query), c.expected) << c.query;
}

// Prefix of an insert with TransID 1 and AcctID 1, left open for Amount and TransDate. For
// example, kInsertCash + "1, #2024-01-31#)" adds Amount 1 dated 2024-01-31.
const std::string kInsertCash =
    "insert into TBStatement (TransID, AcctID, Amount, TransDate) values (1, 1, ";

// Literal syntax. Double quotes delimit text and not names, so the first case looks for an account
// literally named Name and expects no row. The date case stores Amount 1 on 2024-01-31 and Amount
// 2 on 1/2/2024, read month first as January 2, so only 1 is later than 2024-01-15. Truth values
// come out as -1 and 0, e.g. 1<2 and 2<3 gives -1 and not 1=1 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Literals, DialectTest,
    ::testing::Values(
        Case{"a double-quoted text is a value, never a name",
             {},
             "select Name from TBStdAcct where Name=\"Name\"",
             ""},
        Case{"doubled quotes inside a text",
             {"update TBStdAcct set Description=\"say \"\"hi\"\"\" where ID=1"},
             "select Description from TBStdAcct where ID=1",
             "say \"hi\""},
        Case{"single-quoted texts too",
             {},
             "select Name from TBStdAcct where Name='我的股票'",
             "我的股票"},
        Case{"# and [ inside a text stay as written",
             {"update TBStdAcct set Description=\"#1/2/2024# [x] 100%\" where ID=1"},
             "select Description from TBStdAcct where ID=1",
             "#1/2/2024# [x] 100%"},
        Case{"#date# literals compare as dates",
             {kInsertCash + "1, #2024-01-31#)", kInsertCash + "2, #1/2/2024 13:30:00#)"},
             "select Amount from TBStatement where TransDate>#2024-01-15# order by Amount",
             "1"},
        Case{"a bracketed name", {}, "select [Name] from [TBStdAcct] where [ID]=2", "我的股票"},
        Case{"True and False are -1 and 0",
             {},
             "select True, False, Yes, No from TBSystem where ID=0",
             "-1|0|-1|0"},
        Case{"a truth value in a select list is -1 or 0",
             {},
             "select 1=1, 1=2, Name=\"我的现金\", ID in (1, 2), Name is null, 1<2 and 2<3, not 1=1 "
             "from TBStdAcct where ID=1",
             "-1|0|-1|-1|0|-1|0"}));

// Equality, IN, LIKE, ORDER BY and GROUP BY must all ignore letter case, including accented and
// full-width letters. Name & "" makes the comparison an expression rather than a bare column, and
// it must still ignore case. In the GROUP BY case, x and X form one group, so the expected result
// is the single row 2 and not 1;1. The leading-space LIKE case relies on the existing categories
// 工资 and 奖金 neither starting nor ending with a space.
INSTANTIATE_TEST_SUITE_P(
    TextComparison, DialectTest,
    ::testing::Values(
        Case{"letter case ignored for accented letters",
             {"insert into TBPerson (Name) values (\"école\")"},
             "select Name from TBPerson where Name=\"ÉCOLE\"",
             "école"},
        Case{"letter case ignored for full-width letters",
             {"insert into TBPerson (Name) values (\"ＡＢＣ\")"},
             "select Name from TBPerson where Name=\"ａｂｃ\"",
             "ＡＢＣ"},
        Case{"an expression keeps ignoring case",
             {"insert into TBPerson (Name) values (\"abc\")"},
             "select Name from TBPerson where Name & \"\" = \"ABC\"",
             "abc"},
        Case{"IN with texts ignores case",
             {"insert into TBPerson (Name) values (\"Ölfeld\")"},
             "select Name from TBPerson where Name in (\"x\", \"ÖLFELD\")",
             "Ölfeld"},
        Case{"LIKE ignores case beyond ASCII",
             {"insert into TBPerson (Name) values (\"Société\")"},
             "select Name from TBPerson where Name like \"%ÉTÉ\"",
             "Société"},
        Case{"LIKE with a leading space pattern",
             {"insert into TBCategory (ID1, CName, CType) values (0, \" lead\", 1)"},
             "select CName from TBCategory where CName like \" %\" or CName like \"% \"",
             " lead"},
        Case{"ORDER BY sorts text ignoring case",
             {"insert into TBPerson (Name) values (\"b\")",
              "insert into TBPerson (Name) values (\"A\")",
              "insert into TBPerson (Name) values (\"c\")"},
             "select Name from TBPerson order by Name",
             "A;b;c"},
        Case{"GROUP BY puts texts of another case together",
             {"insert into TBPerson (Name) values (\"x\")",
              "insert into TBPerson (Name) values (\"X\")"},
             "select Count(*) from TBPerson group by Name",
             "2"}));

INSTANTIATE_TEST_SUITE_P(
    Functions, DialectTest,
    ::testing::Values(
        Case{"IIF and nested IIF",
             {},
             "select IIF(AcctType=8,IIF(CurrType=1,4,5),AcctType) from TBStdAcct order by ID",
             "1;4"},
        Case{"IIF with NULL takes the false part",
             {},
             "select IIF(NULL,1,2) from TBSystem where ID=0",
             "2"},
        Case{"IsNull is -1 or 0",
             {"insert into TBPerson (Name) values (NULL)"},
             "select IsNull(Name), IsNull(ID) from TBPerson",
             "-1|0"},
        Case{"Switch picks the first true case, NULL when none",
             {},
             "select switch(CType=1,\"收入\",CType=2,\"支出\"), switch(CType=9,1) from TBCategory "
             "where ID=1",
             "收入|NULL"},
        Case{"Len counts characters",
             {},
             "select Len(Name), Len(NULL) from TBStdAcct where ID=1",
             "4|NULL"},
        Case{"\\ and Mod round their operands to whole numbers first",
             {},
             "select 7\\2, 7.6\\2, -7\\2, 7 Mod 3, 7.6 Mod 3, NULL Mod 3 from TBSystem where ID=0",
             "3|4|-3|1|2|NULL"},
        Case{"+ joins texts and adds numbers",
             {},
             "select \"  \"+CName, ID+1, \"a\"+NULL from TBCategory where ID=2",
             "  奖金|3|NULL"},
        Case{"& joins and takes NULL as empty",
             {},
             "select CName & NULL & 1 from TBCategory where ID=2",
             "奖金1"},
        Case{"/ divides as floating point", {}, "select 7/2 from TBSystem where ID=0", "3.5"},
        Case{"Count, Max, Sum with GROUP BY",
             {},
             "select CType, Count(*) as N, Max(Freq) as M, Sum(Freq) as S from TBCategory group by "
             "CType",
             "1|2|3|4"}));

// In the alias case, Pid reads Syn, which is defined later in the same select list. Account 1 has
// no SynAcct row, so it gets 0|0; account 2 matches DesktopID 2 and gets Syn 1 and Pid 7. In the
// UNION case the counts are 1, 1 and 0; UNION drops the repeated 1, so the sum is 1 rather than 2.
// The NULL Type makes every NOT IN test unknown, so no account is returned.
INSTANTIATE_TEST_SUITE_P(
    Queries, DialectTest,
    ::testing::Values(
        Case{"a select-list alias used by another item",
             {"Create Table SynAcct (PDAID integer, DesktopID integer, AcctType short)",
              "insert into SynAcct(PDAID,DesktopID,AcctType) values(7,2,4)"},
             "SELECT A.ID, IIF(Syn=1,B.PdaID,0) AS Pid, IIF(A.ID=B.DesktopID,1,0) AS Syn FROM "
             "TBStdAcct AS A LEFT JOIN SynAcct AS B ON A.ID=B.DesktopID ORDER BY A.ID",
             "1|0|0;2|7|1"},
        Case{"UNION keeps one of equal rows",
             {kInsertCash + "1, #2024-01-31#)"},
             "SELECT Sum(usesum) AS allusesum FROM (select count(id) as usesum from TBStatement "
             "union select count(id) as usesum from TBStatement union select count(id) as usesum "
             "from TBPerson)",
             "1"},
        Case{"NOT IN a list with NULL gives no row",
             {"insert into TBPerson (Name, Type) values (\"p\", NULL)"},
             "select ID from TBStdAcct where ID not in (select Type from TBPerson)",
             ""},
        Case{
            "RIGHT JOIN keeps every right row",
            {"Create Table SynAcct (PDAID integer, DesktopID integer, AcctType short)",
             "insert into SynAcct(PDAID,DesktopID,AcctType) values(0,1,1)"},
            "SELECT A.ID, IIF(C.PdaId=0,0,IIF(IsNull(C.PdaId),3,1)) AS Syn FROM SynAcct AS C RIGHT "
            "JOIN TBStdAcct AS A ON A.ID=C.DesktopID ORDER BY A.ID",
            "1|0;2|3"},
        Case{"a sub-select in FROM with GROUP BY and a filter on its count",
             {"insert into TBAcctRelation (AcctID, GroupID) values (1, 1)",
              "insert into TBAcctRelation (AcctID, GroupID) values (1, 2)",
              "insert into TBAcctRelation (AcctID, GroupID) values (2, 1)"},
             "SELECT AcctID FROM (SELECT AcctID, Count(AcctID) AS C FROM TBAcctRelation GROUP BY "
             "AcctID) WHERE C > 1",
             "1"},
        Case{"linked tables are read",
             {},
             "select ARate from HBRate where CurrType=1 and DepoType=1 and DepoTime<=12 order by "
             "DepoTime Desc",
             "0.0275"},
        Case{"the price refresh keeps the latest price of each security",
             {"insert into TbStdprice(pricedate,objectid,messurequant,messureobjectid,objectquant)"
              "SELECT a.pricedate, c.transobjid, a.price, a.currtype, a.objectquant FROM "
              "tbsecuprice AS a, (SELECT  secucode ,max(pricedate) as pricedate1 FROM tbsecuprice "
              "where objtype=3 group by secucode) AS b, TBSecurities AS c WHERE  a.objtype=3 and "
              "a.secucode=b.secucode and a.secucode=c.secucode and a.pricedate=b.pricedate1 ORDER "
              "BY a.secucode"},
             "select PriceDate, ObjectID, MessureQuant from TBStdPrice",
             "2024-01-31|1|11.25"}));

INSTANTIATE_TEST_SUITE_P(
    Writes, DialectTest,
    ::testing::Values(
        Case{"delete * from",
             {"delete * from TBCategory where ID1=1"},
             "select Count(*) from TBCategory",
             "1"},
        Case{"UPDATE over two tables",
             {kInsertCash + "1, #2024-01-31#)",
              "insert into TBTransaction (Description) values (\"工资收入\")",
              "update TBStatement a, TBTransaction b  set a.Description=b.Description where "
              "a.TransID=b.id"},
             "select Description from TBStatement",
             "工资收入"},
        Case{"a date text into a date column becomes a date",
             {"insert into TBTransaction (TDate, UpdateTime) values (\"2024-01-31\", \"1/2/2024 "
              "6:00:00 PM\")"},
             "select TDate, UpdateTime, TDate < UpdateTime from TBTransaction",
             "2024-01-31|2024-01-02 18:00:00|0"},
        Case{"UpdateTime takes TDate",
             {"insert into TBTransaction (TDate) values (#2024-03-01#)",
              "update TBTransaction set UpdateTime=[TDate]"},
             "select UpdateTime from TBTransaction",
             "2024-03-01"},
        Case{"yes/no holds -1/0 from True/False texts and numbers",
             {"update TBStdAcct set Finished=\"True\" where ID=1",
              "update TBStdAcct set Finished=0 where ID=2"},
             "select Finished + 0 from TBStdAcct order by ID",
             "-1;0"},
        Case{"Bit Default no is 0",
             {"create table TBMemoTemp(ID AUTOINCREMENT, IsSys Bit Default no, IsHiden Bit "
              "default no, CONSTRAINT TBMemoTempCSTR PRIMARY KEY(ID))",
              "insert into TBMemoTemp (IsSys) values (yes)"},
             "select ID, IsSys + 0, IsHiden + 0 from TBMemoTemp",
             "1|-1|0"},
        Case{"currency keeps 4 decimals, halves to even",
             {kInsertCash + "\"1.00005\", #2024-01-31#)",
              kInsertCash + "\"1.00015\", #2024-01-31#)", kInsertCash + "2.123456, #2024-01-31#)"},
             "select Amount from TBStatement order by ID",
             "1;1.0002;2.1235"},
        Case{"Sum over currency is exact",
             {kInsertCash + "0.1, 0)", kInsertCash + "0.1, 0)", kInsertCash + "0.1, 0)",
              kInsertCash + "0.1, 0)", kInsertCash + "0.1, 0)", kInsertCash + "0.1, 0)",
              kInsertCash + "0.1, 0)", kInsertCash + "0.1, 0)", kInsertCash + "0.1, 0)",
              kInsertCash + "0.1, 0)"},
             "select Sum(Amount) as ASUM, Sum(Amount) = 1 from TBStatement where AcctID=1",
             "1|-1"},
        Case{"text columns keep leading zeros and long digit texts",
             {"create table SynIds (Code string, IdCard string)",
              "insert into SynIds values (\"00123\", \"110101199001011234\")"},
             "select Code, IdCard from SynIds where Code=\"00123\"",
             "00123|110101199001011234"},
        Case{"a number into a text column takes its text form",
             {"Create Table SynSettings (ID integer Constraint IDPK Primary Key, Content text(20))",
              "insert into SynSettings(ID,Content) values(1,2.5)",
              "update SynSettings set Content=38838.6666666667 where ID=1"},
             "select Content from SynSettings",
             "38838.6666666667"}));

// HideFlag is a byte column, so 300 is out of range. The update on ID 99 matches no row and
// succeeds; the update on ID 1 and the insert must both fail, and the final select checks that
// both accounts still hold 0.
TEST_F(EngineTest, AValueAColumnCannotHoldFailsOnlyWhenARowTakesIt) {
  BuildTestBook();
  EXPECT_TRUE(Exec("update TBStdAcct set HideFlag=300 where ID=99"));
  EXPECT_FALSE(Exec("update TBStdAcct set HideFlag=300 where ID=1"));
  EXPECT_FALSE(Exec("insert into TBStdAcct (HideFlag) values (300)"));
  EXPECT_EQ(Rows("select HideFlag from TBStdAcct order by ID"), "0;0");
}

// AUTOINCREMENT does not hand out a deleted largest key again. IDs 1 and 2 are used, 2 is deleted,
// and the next insert gets 3. The same must hold after ALTER COLUMN rebuilds the table, so the
// rows read back are 1|a;3|c.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialectTest,
    ::testing::Values(Case{"a deleted largest key is not used again",
                           {"insert into TBPerson (Name) values (\"a\")",
                            "insert into TBPerson (Name) values (\"b\")",
                            "delete * from TBPerson where Name=\"b\"",
                            "insert into TBPerson (Name) values (\"c\")"},
                           "select max(id) as Mid from TBPerson",
                           "3"},
                      Case{"nor after ALTER COLUMN rebuilt the table",
                           {"insert into TBPerson (Name) values (\"a\")",
                            "insert into TBPerson (Name) values (\"b\")",
                            "delete * from TBPerson where Name=\"b\"",
                            "ALTER TABLE TBPerson ALTER COLUMN [Address] text(100)",
                            "insert into TBPerson (Name) values (\"c\")"},
                           "select ID, Name from TBPerson",
                           "1|a;3|c"}));

// Statements the engine refuses; each leaves the book as it was.
struct Refusal {
  const char* what;
  std::string sql;
};

// Prints a refusal by its description in gtest output, in the same way as the Case overload above.
void PrintTo(const Refusal& r, std::ostream* os) {
  *os << r.what;
}

class RefusalTest : public EngineTest, public ::testing::WithParamInterface<Refusal> {};

// The whole table is dumped before and after, so a failed statement that had already changed any
// row, or any column of a row, shows up as a difference.
TEST_P(RefusalTest, FailsAndChangesNothing) {
  BuildTestBook();
  const std::string before = Rows("select * from TBStdAcct order by ID");
  EXPECT_FALSE(Exec(GetParam().sql)) << GetParam().sql;
  EXPECT_EQ(Rows("select * from TBStdAcct order by ID"), before);
}

// The limits come from the fixture's column types. HideFlag and WriteOff are byte, 0 to 255; Owner
// is integer, so 2147483648 is one past the largest 32-bit value; Name is text(100), so 101
// characters is one too many. The date with month 13 sits in a condition of an insert...select.
// The ALTER case shrinks Name below the four characters that 我的现金 and 我的股票 hold.
INSTANTIATE_TEST_SUITE_P(
    Statements, RefusalTest,
    ::testing::Values(
        Refusal{"text longer than text(n)",
                "update TBStdAcct set Name=\"" + std::string(101, 'x') + "\" where ID=1"},
        Refusal{"a byte above 255", "update TBStdAcct set HideFlag=256"},
        Refusal{"a byte below 0", "update TBStdAcct set WriteOff=-1"},
        Refusal{"a long above its range", "update TBStdAcct set Owner=2147483648"},
        Refusal{"a text that is no number into a number", "update TBStdAcct set Owner=\"abc\""},
        Refusal{"an impossible date literal",
                "insert into TBStdAcct (Name) select Name from TBStdAcct where #2024-13-45#=1"},
        Refusal{"two statements in one text",
                "update TBStdAcct set Owner=1; delete * from TBStdAcct"},
        Refusal{"an unknown function", "update TBStdAcct set Owner=Format(1)"},
        Refusal{"an unterminated text", "update TBStdAcct set Name=\"abc"},
        Refusal{"an unknown column", "update TBStdAcct set Nothing=1"},
        Refusal{"an unknown column in a condition", "delete * from TBStdAcct where Nothing=1"},
        Refusal{"an unknown column in a select list",
                "insert into TBStdAcct (Name) select Nothing from TBStdAcct"},
        Refusal{"an unknown table", "delete * from TBNothing"},
        Refusal{"not a statement", "hello world"},
        Refusal{"an unterminated date", "delete * from TBStdAcct where ID=#2024"},
        Refusal{"a column too small for the data after ALTER COLUMN",
                "ALTER TABLE TBStdAcct ALTER COLUMN [Name] text(2)"}));

// The text mixes both quote kinds, #, brackets, %, a line break, a tab, a character outside the
// basic plane, a backslash, and ;--. It must come back unchanged when read, and it must match
// itself in a WHERE, which the test checks through the returned ID 1.
TEST_F(EngineTest, HostileTextRoundTrips) {
  BuildTestBook();
  const std::string hostile = "quote\" apos' hash# [br] 100% line\nbreak\ttab 😀 \\ ;--";
  ASSERT_TRUE(
      Exec("update TBStdAcct set Description=\"" + DoubleQuotes(hostile) + "\" where ID=1"));
  EXPECT_EQ(Scalar("select Description from TBStdAcct where ID=1"), hostile);
  EXPECT_EQ(Scalar("select ID from TBStdAcct where Description=\"" + DoubleQuotes(hostile) + "\""),
            "1");
}

// Under *, both TBStdAcct and SynAcct have AcctType. Account 2 joins the SynAcct row with PdaID 5,
// and the lookup must give TBStdAcct's 8 rather than SynAcct's 99. The lowercase name accttype
// also requires FieldByName to match names regardless of case.
TEST_F(EngineTest, JoinStarGivesTheFirstOfTwoColumnsOfOneName) {
  BuildTestBook();
  ASSERT_TRUE(Exec("Create Table SynAcct (PDAID integer, DesktopID integer, AcctType short)"));
  ASSERT_TRUE(Exec("insert into SynAcct(PDAID,DesktopID,AcctType) values(5,2,99)"));
  ASSERT_TRUE(query_.OpenSQL(
      "Select * From TBStdAcct As A,SynAcct As B Where A.ID=B.DesktopID AND B.PdaID=5"));
  EXPECT_EQ(query_.FieldByName("accttype")->AsInteger(), 8);
  EXPECT_EQ(query_.FieldByName("PDAID")->AsInteger(), 5);
}

}  // namespace
}  // namespace quillo::test
