#pragma once

// A blank book for the transaction tests: the ledger test book with a balance
// cache built from it, and helpers that add the accounts and securities a
// test needs as plain rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/acct_obj_balance.h"
#include "ledger_book_fixture.h"
#include "platform/date_time.h"
#include "platform/format.h"

namespace quillo::test {

class TransactionBook : public LedgerBook {
 protected:
  TransactionBook() {
    cache_.Rebuild(&book_.Connect());
    AcctObjBalance() = &cache_;
  }
  ~TransactionBook() override { AcctObjBalance() = nullptr; }

  // A plain account row; its ID.
  int AddAccount(const std::string& name, int acct_type, int curr_type = 1, int cacct = 0) {
    book_.Exec(Format(
        "insert into TBStdAcct(Name,AcctType,cacct,CurrType,Description,Owner,HideFlag,Finished,"
        "WriteOff) values(\"%s\",%d,%d,%d,\"\",0,0,0,0)",
        {name, acct_type, cacct, curr_type}));
    return std::stoi(book_.Value("select Max(ID) from TBStdAcct"));
  }
  // A security object; its TransObjID.
  int AddSecurity(const std::string& name, const std::string& code) {
    book_.Exec(
        Format("insert into TBStdTransObject(ObjectTypeID,ObjName) values(3,\"%s\")", {name}));
    const int id = std::stoi(book_.Value("select Max(TransObjID) from TBStdTransObject"));
    book_.Exec(
        Format("insert into TBSecurities(TransObjID,SecuName,SecuCode,SecuType,CurrType) "
               "values(%d,\"%s\",\"%s\",1,1)",
               {id, name, code}));
    return id;
  }

  // The lines of a transaction: AcctID, CategoryID, TransObjectID, Amount,
  // Cost, ESum as text, in ID order.
  std::vector<std::vector<std::string>> Lines(int trans_id) {
    return book_.Rows(
        Format("select AcctID,CategoryID,TransObjectID,Amount,Cost,ESum from TBStatement where "
               "TransID=%d order by ID",
               {trans_id}));
  }
  // Everything of the transaction tables, for before/after comparisons.
  std::vector<std::vector<std::string>> Snapshot() {
    auto rows = book_.Rows("select * from TBTransaction order by ID");
    for (auto& row : book_.Rows("select * from TBStatement order by ID")) rows.push_back(row);
    return rows;
  }
  // The cached balance of a pair as text; "none" without an entry.
  std::string Cached(int acct, int object) {
    const TAcctObjBalance::Entry* entry = cache_.Find(acct, object);
    return entry ? entry->Balance.ToString() : "none";
  }

  static TDateTime Day(int year, int month, int day) {
    return *EncodeDateTime({year, month, day, 0, 0, 0, 0});
  }

  TAcctObjBalance cache_;
};

}  // namespace quillo::test
