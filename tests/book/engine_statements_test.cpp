// Every statement text of the program, its placeholders filled, runs on the
// test book.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "book/lf_query.h"
#include "engine_fixture.h"

namespace quillo::test {
namespace {

// Reads the statement list from the test data folder, one statement per line. A trailing carriage
// return is stripped so lines saved with CRLF ends still equal the keys in Filled, and blank lines
// are dropped so they don't count toward the expected total. If the file can't be opened, the
// vector is empty and the count assertion in the test fails.
std::vector<std::string> ReadStatements() {
  std::ifstream in(std::string(QUILLO_TEST_DATA) + "/book_statements.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Statements whose placeholders name tables, columns or types, or whose text
// values go into date columns: filled by hand.
const std::map<std::string, std::string>& Filled() {
  // Keys must match the statement text byte for byte, including doubled spaces and the "%%"
  // escapes, because Fill finds them with an exact lookup; a key that drifts from the file falls
  // through to the generic filling, which would put "1" where a table name belongs.
  static const std::map<std::string, std::string> kFilled = {
      {"ALTER TABLE %s ALTER COLUMN [%s] %s",
       "ALTER TABLE TBStdAcct ALTER COLUMN [Description] text(200)"},
      {"ALTER TABLE %s ADD COLUMN [%s] %s", "ALTER TABLE TBSecurities ADD COLUMN [Market] Integer"},
      {"select Max(ID) as MaxID from %s", "select Max(ID) as MaxID from TBBudget"},
      {"select [%s] from [%s] where [%s] like \" %%\" or [%s] like \"%% \"",
       "select [CName] from [TBCategory] where [CName] like \" %\" or [CName] like \"% \""},
      {"insert into TBAcctState (AcctID,LastDownloadDate,OnlineBalance) values(%d,\"%s\",%s)",
       "insert into TBAcctState (AcctID,LastDownloadDate,OnlineBalance) "
       "values(1,\"2024-01-31 10:00:00\",12.5)"},
      {"update TBAcctState set LastDownloadDate=\"%s\",OnlineBalance=%s  where AcctID=%d",
       "update TBAcctState set LastDownloadDate=\"2024-02-01\",OnlineBalance=13.25  where "
       "AcctID=1"},
      {"delete from %s where AcctID=%d", "delete from TBAcctDetail where AcctID=2"},
      {"select * from %s where ID=%d", "select * from TBTransaction where ID=1"},
      {"select * from %s where TransId=%d order by ID",
       "select * from TBStatement where TransId=1 order by ID"},
      {"Update %s set TransType=%d,Price=%s,PersonID=%d ,Description=\"%s\" ,FIID=\"%s\","
       "Commission=%s,TotalFee=%s ,TDate=\"%S\" ,UpdateTime=\"%S\"  where ID=%d",
       "Update TBTransaction set TransType=1,Price=0,PersonID=0 ,Description=\"x\" ,FIID=\"\","
       "Commission=0,TotalFee=0 ,TDate=\"2024-01-31\" ,UpdateTime=\"2024-01-31 10:00:00\"  "
       "where ID=1"},
      {"Insert into %s (TransType,Price,PersonID,Description,FIID,Commission,TotalFee,TDate,"
       "UpdateTime) values (%d,%s,%d,\"%s\",\"%s\",%s,%s,\"%s\",\"%s\")",
       "Insert into TBTransaction (TransType,Price,PersonID,Description,FIID,Commission,TotalFee,"
       "TDate,UpdateTime) values (1,0,0,\"工资\",\"\",0,0,\"2024-01-31\",\"2024-01-31 10:00:00\")"},
      {"delete * from %s where TransId=%d", "delete * from TBStatement where TransId=99"},
      {"Insert into %s (TransID,AcctID,CategoryID,TransObjectID,Amount,Cost,ESum,TransDate,"
       "Description) values(%d,%d,%d,%d,%s,%s,%s,\"%s\",\"%s\")",
       "Insert into TBStatement (TransID,AcctID,CategoryID,TransObjectID,Amount,Cost,ESum,"
       "TransDate,Description) values(1,1,1,1,100.5,0,0,\"2024-01-31\",\"工资\")"},
      {"Update %s set CategoryID=%d,AcctNo1=%d,AcctNo2=%d,Sum1=%s,Sum2=%s,AssetID1=%d,"
       "AssetID2=%d where ID=%d",
       "Update TBTransaction set CategoryID=1,AcctNo1=1,AcctNo2=0,Sum1=100.5,Sum2=0,AssetID1=1,"
       "AssetID2=0 where ID=1"},
      {"Delete  from %s where TransId=%d", "Delete  from TBStatement where TransId=99"},
      {"Delete from %s where Id=%d", "Delete from TBTransaction where Id=99"},
      {"select * from %s where Id=%d", "select * from TBTransaction where Id=1"},
      {"select count(*) as Total from ", "select count(*) as Total from TBStdAcct"},
  };
  return kFilled;
}

// The other placeholders: numbers, texts, dates ("#%s#" and "%S") and lists.
std::string Fill(const std::string& statement) {
  // A hand-filled statement is returned as it stands and skips both the placeholder pass and the
  // quote doubling below.
  auto it = Filled().find(statement);
  if (it != Filled().end()) return it->second;
  std::string out;
  for (size_t i = 0; i < statement.size(); ++i) {
    // A '%' as the last character has no kind letter after it, so it is copied through unchanged.
    if (statement[i] != '%' || i + 1 >= statement.size()) {
      out += statement[i];
      continue;
    }
    const char kind = statement[++i];
    // The character already written just before the '%' decides what an %s becomes; at the very
    // start a space stands in, which selects the default branch.
    const char before = out.empty() ? ' ' : out.back();
    switch (kind) {
      case '%':
        out += '%';
        break;
      case 'd':
        out += "1";
        break;
      case 'g':
        out += "2.5";
        break;
      case 'f':
        out += "1.5";
        break;
      case 'S':
        out += "2024-01-31 10:00:00";
        break;
      // Example: "#%s#" gets a date because '#' precedes it, "\"%s\"" gets the quoted text, "in
      // (%s)" gets the list "1,2", and a bare "=%s" gets "1".
      case 's':
        if (before == '#') {
          out += "2024-01-31";
        } else if (before == '"') {
          out += "it's \"x\"";  // doubled below as the callers do
        } else if (before == '(') {
          out += "1,2";
        } else {
          out += "1";
        }
        break;
      // An unknown conversion is copied back verbatim, so the statement reaches the engine with
      // that placeholder still in it.
      default:
        out += '%';
        out += kind;
    }
  }
  // The callers double quotes inside text values (DoubleQuotes).
  std::string doubled;
  // Only the exact 8-character marker inserted for a quoted %s is doubled; adding 7 plus the
  // loop's own increment steps past it. Any other quote in the statement stays single.
  for (size_t i = 0; i < out.size(); ++i) {
    if (out.compare(i, 8, "it's \"x\"") == 0) {
      doubled += "it's \"\"x\"\"";
      i += 7;
    } else {
      doubled += out[i];
    }
  }
  // A statement the caller completes with a key.
  if (!doubled.empty() && doubled.back() == '=') doubled += "1";
  return doubled;
}

// Chooses between OpenSQL and ExecSQL: leading spaces are skipped and only the three spellings
// listed are recognized. Since i never exceeds the size, the subtraction cannot wrap.
bool ReturnsRows(const std::string& sql) {
  size_t i = 0;
  while (i < sql.size() && sql[i] == ' ') ++i;
  return sql.size() - i >= 6 &&
         (sql.compare(i, 6, "select") == 0 || sql.compare(i, 6, "SELECT") == 0 ||
          sql.compare(i, 6, "Select") == 0);
}

TEST_F(EngineTest, EveryStatementOfTheProgramRuns) {
  BuildTestBook();
  const std::vector<std::string> statements = ReadStatements();
  // The count pins the statement file: adding or removing a line means changing this number.
  ASSERT_EQ(statements.size(), 220u);
  // The staging tables first: the program creates them before it uses them.
  std::vector<std::string> order;
  // Two passes move every statement starting with "Create Table" ahead while keeping the file's
  // relative order within each group; rfind at position 0 is a case-sensitive prefix test.
  for (const std::string& s : statements) {
    if (s.rfind("Create Table", 0) == 0) order.push_back(s);
  }
  for (const std::string& s : statements) {
    if (s.rfind("Create Table", 0) != 0) order.push_back(s);
  }
  TBaseQuery q;
  q.SetConnection(&connect_);
  for (const std::string& statement : order) {
    const std::string sql = Fill(statement);
    SCOPED_TRACE(sql);
    // A row-returning statement only has to open; a RecordCount of at least 0 shows the row set
    // became active, since a closed query reports -1.
    if (ReturnsRows(sql)) {
      EXPECT_TRUE(q.OpenSQL(sql));
      EXPECT_GE(q.RecordCount(), 0);
    } else {
      EXPECT_TRUE(q.ExecSQL(sql));
    }
  }
}

}  // namespace
}  // namespace quillo::test
