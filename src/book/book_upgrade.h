#pragma once

#include <functional>
#include <string>
#include <vector>

#include "book/lf_query.h"

namespace quillo {

class TBook;

// Brings the open book's structure to the current version: the version steps
// in their fixed order, each applying only to its range of versions and
// recording its target version in the book and in the book object, then the
// repair of accounts that have more than one group row. A statement the book
// refuses is skipped; an error of a column operation, an existence test or
// the version text ends the chain with an exception.
void RunBookUpgrade(TBook& book);

// The chain's steps, one by one (RunBookUpgrade runs all of them).
class TBookUpgrade {
 public:
  explicit TBookUpgrade(TBook& book);

  void Run();

  void Upgrade406BookStructure();
  void UpgradeTo41();
  void UpgradeTo42();
  void UpgradeTo43();
  void UpgradeTo44();
  void UpgradeTo45();
  void UpgradeTo46();
  void UpgradeTo47();
  void UpgradeTo48();
  void UpgradeTo49();
  void UpgradeTo50();
  void RepairAcctRelations();

  // Replaces the leading and trailing spaces of every value of table.column
  // by "_" each; inner spaces stay.
  void RepairSpaces(const std::string& table, const std::string& column);
  // Gives the income and expense categories the frequencies N×10 down to 10
  // in list order, but only when the list still starts with the old
  // frequencies 1000, 998 and 996.
  void RepairCategoryFrequencies();

  // Called after every statement an upgrade step runs (tests stop the
  // process there to show that a step is all or nothing). Empty: none.
  static std::function<void()>& StatementHook();

 private:
  // Runs `body` as one transaction of the book (within the transaction of an
  // enclosing step when there is one); a failure rolls it back and
  // propagates.
  void Step(const std::function<void()>& body);
  // The sub-steps of the 4.06 step that record a version, each a step of its
  // own; `v` is the version number at the start of the 4.06 step.
  void Upgrade403();
  void Upgrade404();
  void Upgrade406(int v);
  // After each statement: a step whose transaction the engine ended stops
  // here; then the test hook.
  void AfterStatement();
  void AddColumn(const std::string& table, const std::string& column, const std::string& type);
  void AlterColumn(const std::string& table, const std::string& column, const std::string& type);
  void Post(TBaseQuery& query);
  // Checks that the book is open and binds the queries to its connection.
  void Begin();
  int VersionNumber() const;
  bool InRange(int low, int high) const;
  void Record(const std::string& version);
  bool HasTable(const std::string& table);
  bool HasField(const std::string& table, const std::string& column);
  // When table.column is missing: add it with `type`, then run `statements`.
  void EnsureColumn(const std::string& table, const std::string& column, const std::string& type,
                    const std::vector<std::string>& statements);
  void Exec(const std::string& sql);

  TBook& book_;
  TBaseQuery query_;
  TBaseQuery second_;
  bool in_step_ = false;
};

}  // namespace quillo
