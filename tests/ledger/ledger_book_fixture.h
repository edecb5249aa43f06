#pragma once

#include <gtest/gtest.h>

#include <string>

#include "book/book_files.h"
#include "book/change_counter.h"
#include "platform/format.h"
#include "support/book_fixture.h"
#include "support/temp_dir.h"

namespace quillo::test {

// A blank current book with the public database's tables linked, as the
// current connection, and the change counter at 1 as after an open.
class LedgerBook : public ::testing::Test {
 protected:
  LedgerBook()
      : path_((CreateBookFile(dir_.File("b.lf4")), dir_.File("b.lf4"))),
        public_((CreatePublicDatabaseFile(dir_.File("lflink.mdb")), dir_.File("lflink.mdb"))),
        book_(path_) {
    LinkPublicTables(book_.Connect(), public_);
    ChangeCounter() = 1;
  }

  std::string Value(const std::string& sql) { return book_.Value(sql); }
  std::string Count(const std::string& table_and_filter) {
    return book_.Value("select count(*) from " + table_and_filter);
  }
  void Exec(const std::string& sql) { book_.Exec(sql); }

  TempDir dir_;
  std::string path_;
  std::string public_;
  PlainBookConnection book_;
};

}  // namespace quillo::test
