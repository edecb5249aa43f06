// Every statement text of the program finds its tables and columns in a
// blank book (with its public tables linked and the sync's staging tables
// created first, as the program does).

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "book/book_files.h"
#include "book/engine_error.h"
#include "book/lf_query.h"
#include "support/book_fixture.h"

namespace quillo {
namespace {

using test::PlainBookConnection;
using test::TempDir;

// Placeholders that name a table or a column, or put a text into a date.
const std::map<std::string, std::string>& NamedPlaceholders() {
  static const std::map<std::string, std::string> filled = {
      {"ALTER TABLE %s ALTER COLUMN [%s] %s",
       "ALTER TABLE TBTransaction ALTER COLUMN [FIID] String(50)"},
      {"ALTER TABLE %s ADD COLUMN [%s] %s", "ALTER TABLE TBSecurities ADD COLUMN [Market] Integer"},
      {"select Max(ID) as MaxID from %s", "select Max(ID) as MaxID from TBBudget"},
      {"select [%s] from [%s] where [%s] like \" %%\" or [%s] like \"%% \"",
       "select [CName] from [TBCategory] where [CName] like \" %\" or [CName] like \"% \""},
      {"delete from %s where AcctID=%d", "delete from TBAcctDetail where AcctID=1"},
      {"select * from %s where ID=%d", "select * from TBPlanTransaction where ID=1"},
      {"select * from %s where TransId=%d order by ID",
       "select * from TBPlanStatement where TransId=1 order by ID"},
      {"delete * from %s where TransId=%d", "delete * from TBOldStatement where TransId=1"},
      {"Delete  from %s where TransId=%d", "Delete  from TBPlanStatement where TransId=1"},
      {"Delete from %s where Id=%d", "Delete from TBOldTransaction where Id=1"},
      {"select * from %s where Id=%d", "select * from TBOldTransaction where Id=1"},
      {"select count(*) as Total from ", "select count(*) as Total from TBStdAcct"},
  };
  return filled;
}

// Numbers for %d/%f/%g, a date for "#%s#" and "%S", a list after "(", a
// word elsewhere; "%s" inside a table-name position is replaced below.
std::string Fill(const std::string& statement) {
  const auto named = NamedPlaceholders().find(statement);
  if (named != NamedPlaceholders().end()) return named->second;
  std::string out;
  for (std::size_t i = 0; i < statement.size(); ++i) {
    if (statement[i] != '%' || i + 1 >= statement.size()) {
      out += statement[i];
      continue;
    }
    const char kind = statement[++i];
    const char before = out.empty() ? ' ' : out.back();
    if (kind == '%') {
      out += '%';
    } else if (kind == 'S' || (kind == 's' && (before == '#' || out.ends_with("Date=\"") ||
                                               out.ends_with(",\"")))) {
      out += "2024-01-31";
    } else if (kind == 's' && before == '(') {
      out += "1,2";
    } else if (kind == 's' && before == '"') {
      out += "x";
    } else {
      out += "1";
    }
  }
  if (!out.empty() && out.back() == '=') out += "1";
  // "%s" as the table of Update/Insert statements of the transaction tables.
  for (const char* prefix : {"Update 1 ", "Insert into 1 "}) {
    if (out.rfind(prefix, 0) == 0) {
      out.replace(std::string(prefix).size() - 2, 1,
                  out.find("TransID") != std::string::npos ? "TBStatement" : "TBTransaction");
    }
  }
  return out;
}

bool MissingSchema(const std::string& message) {
  return message.find("no such") != std::string::npos ||
         message.find("has no column") != std::string::npos ||
         message.find("unknown field") != std::string::npos;
}

TEST(BookStatements, EveryStatementFindsItsTablesAndColumnsInABlankBook) {
  std::ifstream in(std::string(QUILLO_TEST_DATA) + "/book_statements.txt");
  std::vector<std::string> creates;
  std::vector<std::string> others;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    (line.rfind("Create Table", 0) == 0 ? creates : others).push_back(line);
  }
  ASSERT_EQ(creates.size() + others.size(), 220u);

  TempDir dir;
  CreateBookFile(dir.File("blank.lf4"));
  CreatePublicDatabaseFile(dir.File("lflink.mdb"));
  PlainBookConnection book(dir.File("blank.lf4"));
  LinkPublicTables(book.Connect(), dir.File("lflink.mdb"));
  TBaseQuery query;
  query.SetConnection(&book.Connect());
  int ran = 0;
  for (const std::vector<std::string>* group : {&creates, &others}) {
    for (const std::string& statement : *group) {
      const std::string sql = Fill(statement);
      try {
        const std::string head = sql.substr(0, 6);
        if (head == "select" || head == "SELECT" || head == "Select") {
          query.DataSet()->Open(sql);
          query.Close();
        } else {
          query.DataSet()->Execute(sql);
        }
        ++ran;
      } catch (const EngineError& error) {
        // A statement may meet rows that refuse it (a key that is there
        // already); it must never miss a table or a column.
        EXPECT_FALSE(MissingSchema(error.what())) << sql << "\n" << error.what();
      }
    }
  }
  EXPECT_GT(ran, 200);
}

}  // namespace
}  // namespace quillo
