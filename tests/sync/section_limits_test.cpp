// A run whose handheld file could not describe a section (more than 65,535
// records) is refused before anything is reconciled: the export would fail
// at every run after it. The scenarios cannot build such ledgers in
// reasonable time, so the rule is shown here on a book filled in bulk.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "book/engine/database.h"
#include "book/lf_query.h"
#include "support/book_fixture.h"
#include "sync/section_limits.h"
#include "sync/staging_tables.h"
#include "sync/sync_error.h"

namespace quillo {
namespace {

struct SectionCase {
  const char* name;
  // Fills a section with 65,534 staged rows and gives the desktop `extra`
  // records that the run would add to it; the placeholders %N% take `extra`.
  const char* fill;
  const char* section;  // what the refusal names
};

// Rows in bulk, straight through SQLite: the statements the book's dialect
// speaks would take minutes for this many rows.
void Bulk(TDBConnect& connect, const std::string& sql) {
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(connect.Engine()->Handle(), sql.c_str(), nullptr, nullptr, &error),
            SQLITE_OK)
      << (error != nullptr ? error : "") << "\n"
      << sql;
}

const std::string kNumbers =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<";

const SectionCase kCases[] = {
    {"accounts",
     "INSERT INTO SynAccount(ID,Name,Type) SELECT i,'h'||i,1 FROM (@65534) ;"
     "INSERT INTO TBStdAcct(ID,Name,AcctType,CurrType) SELECT i,'d'||i,1,1 FROM (@N) ;"
     "INSERT INTO SynAcct(PDAID,DesktopID,AcctType) SELECT 0,i,1 FROM (@N) ;",
     "账户"},
    {"categories",
     "DELETE FROM TBCategory WHERE CType IN (1,2) ;"
     "INSERT INTO SynCategory(ID,Name,Type,IDw) SELECT i*65536,'h'||i,0,i FROM (@65534) ;"
     "INSERT INTO TBCategory(ID,ID1,CName,CType,Freq) SELECT 1000+i,0,'d'||i,2,0 FROM (@N) ;",
     "收支分类"},
    {"transactions",
     "INSERT INTO SynTransaction(ID,Acct1,Acct2,Cate,tType,pType) SELECT i,1,0,0,0,1 FROM "
     "(@65534) ;"
     "INSERT INTO TBStdAcct(ID,Name,AcctType,CurrType) VALUES(1,'d',1,1) ;"
     "INSERT INTO SynAcct(PDAID,DesktopID,AcctType) VALUES(1,1,1) ;"
     "INSERT INTO TBTransaction(ID,TransType,AcctNo1,AcctNo2) SELECT i,2,1,0 FROM (@N) ;",
     "交易记录"},
};

std::string Expand(std::string text, int extra) {
  for (const auto& [key, count] : {std::pair<std::string, int>{"@65534", 65534}, {"@N", extra}}) {
    for (std::size_t at; (at = text.find(key)) != std::string::npos;) {
      text.replace(at, key.size(), kNumbers + std::to_string(count) + ") SELECT i FROM n");
    }
  }
  return text;
}

class SectionLimits : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SectionLimits, AtMost65535RowsPerSection) {
  for (const int extra : {1, 2}) {
    SCOPED_TRACE(extra);
    test::BookInstallation install;
    test::PlainBookConnection book(install.NewBook("limits.lf4"));
    TLfQuery query;
    CreateSynTables(&book.Connect(), query);
    Bulk(book.Connect(), Expand(GetParam().fill, extra));
    if (extra == 1) {
      EXPECT_NO_THROW(CheckHandheldSectionLimits(query));
      continue;
    }
    try {
      CheckHandheldSectionLimits(query);
      ADD_FAILURE() << "65,536 rows were not refused";
    } catch (const SyncError& error) {
      EXPECT_NE(std::string(error.what()).find(GetParam().section), std::string::npos)
          << error.what();
      EXPECT_NE(std::string(error.what()).find("65536"), std::string::npos) << error.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sync, SectionLimits, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillo
