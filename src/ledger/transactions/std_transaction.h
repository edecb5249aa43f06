#pragma once

#include <memory>
#include <string>

#include "ledger/base_object.h"
#include "ledger/transactions/trans_category.h"
#include "ledger/transactions/trans_statement_list.h"
#include "platform/currency.h"
#include "platform/date_time.h"

namespace quillo {

// The table pair a transaction object works on.
enum TableKind : int {
  kLiveTables = 0,  // TBTransaction / TBStatement
  kOldTables = 1,   // TBOldTransaction / TBOldStatement
  kPlanTables = 2,  // TBPlanTransaction / TBPlanStatement
};

// A desktop transaction: one row of a transaction table and its statement
// lines. The base of every transaction kind: a kind fills the lines and the
// summary columns from its own fields and lets this class write them.
//
// Save and Delete are all or nothing (see TBaseObject): a failure part way
// leaves the header, the lines, the balance cache and the security holdings
// as they were. Load starts from a cleared object.
class TStdTransaction : public TBaseObject {
 public:
  explicit TStdTransaction(int table_kind = kLiveTables);
  ~TStdTransaction() override;

  // The object of the kind that stores `id` in the transaction table of
  // `table_kind`, loaded; nullptr (reported) when there is no such row.
  static std::unique_ptr<TStdTransaction> LoadTransaction(int id, int table_kind = kLiveTables);
  // The kind of `trans_type` loaded as seen from account `acct_id`.
  static std::unique_ptr<TStdTransaction> LoadTransactionForAccount(int id, int table_kind,
                                                                    int trans_type, int acct_id);
  // A new object of the kind whose code is `trans_type`; nullptr for a code
  // outside 0..59.
  static std::unique_ptr<TStdTransaction> CreateByType(int trans_type,
                                                       int table_kind = kLiveTables);

  void Clear() override;
  // Loads as seen from one account; the plain transaction simply loads.
  virtual bool LoadForAccount(int id, int acct_id);
  // Reads the statement lines of transaction `id` into `list`.
  bool LoadStatements(int id, TTransStatementList& list);

  // Taken when the transaction is new or the date moves by a day or more.
  void SetTDate(TDateTime date);
  void SetUpdateTime(TDateTime time);

  int TransType() const { return Category.TransType; }
  const std::string& TransTable() const { return trans_table_; }
  const std::string& StatementTable() const { return statement_table_; }
  bool IsLiveTable() const;

  bool UpdateTimeSet = false;
  int DescriptionLimit = 100;
  TDateTime TDate = 0.0;
  double Price = 0.0;
  Currency Commission;
  Currency TotalFee;
  TTransCategory Category;
  TDateTime UpdateTime = 0.0;
  TTransStatementList Statements;
  int ItemID = 0;
  int PersonID = 0;
  std::string Description;
  std::string FIID;
  int AcctNo1 = 0;
  int AcctNo2 = 0;
  int AssetID1 = 0;
  int AssetID2 = 0;
  Currency Sum1;
  Currency Sum2;

 protected:
  bool LoadRow(int id) override;
  void ClearForLoad() override;
  // The balance-cache journal around the kind's save and delete.
  bool SaveRows() final;
  bool DeleteRows() final;

  // A kind's save: check its fields, build the lines and the summary, then
  // call the base part, which writes the header and the lines as they are.
  virtual bool SaveTransaction();
  // A kind's delete; the base part removes the lines and the header.
  virtual bool DeleteTransaction();

  // The summary columns: first and second account, their objects and sums.
  void SetSummary(int acct1, int acct2, int asset1, int asset2, Currency sum1, Currency sum2);
  // Raises EngineError when `sql` does not run, so the save rolls back.
  void MustExec(const std::string& sql);

 private:
  // LoadStatements that also gives the TransDate of the last line read.
  bool ReadStatements(int id, TTransStatementList& list, TDateTime* last_date);

  std::string trans_table_;
  std::string statement_table_;
};

}  // namespace quillo
