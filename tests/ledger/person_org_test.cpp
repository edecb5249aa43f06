/*
 * Checks person and institution records against a fresh ledger book. A save trims the texts and
 * cuts them to byte limits, a load replaces every field, and a delete is refused while any table
 * still refers to the row. Each test writes rows through the objects' own Save, or through raw SQL
 * with Exec where that is easier. It then reads back both the object's fields and the stored
 * columns with Value and Count.
 */
#include <gtest/gtest.h>

#include <string>

#include "book/change_counter.h"
#include "ledger/accounts/current_acct.h"
#include "ledger/master/person_org.h"
#include "ledger_book_fixture.h"
#include "platform/date_time.h"
#include "platform/format.h"

namespace quillo {
namespace {

using Persons = test::LedgerBook;

TEST_F(Persons, SaveCutsTheTextsAndKeepsType) {
  TPersonOrg person;
  person.Type = 1;
  // The padded 25-character name loses its spaces and is then cut to its first 20 characters.
  person.Name = "  一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰 ";
  // 49 ASCII bytes plus one wide character: the cut drops the whole character instead of splitting
  // it, leaving exactly the 49 letters.
  person.Address = std::string(49, 'a') + "路";
  person.Connect = "电话\"1\"";
  person.Birth = EncodeDateTime({1975, 8, 9}).value();
  person.SexFlag = true;
  person.Icon = 5;
  ASSERT_TRUE(person.Save());
  ASSERT_GT(person.ID, 0);
  EXPECT_EQ(person.Name, "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸");
  EXPECT_EQ(person.Address, std::string(49, 'a'));
  // A fresh book's counter reads 1 (the failed save at the end of the accounts tests leaves it
  // there), so 2 means this save counted as one change.
  EXPECT_EQ(ChangeCounter(), 2);

  TPersonOrg loaded;
  ASSERT_TRUE(loaded.Load(person.ID));
  EXPECT_EQ(loaded.Name, person.Name);
  EXPECT_EQ(loaded.Type, 1);
  EXPECT_EQ(loaded.Connect, "电话\"1\"");
  EXPECT_EQ(loaded.Birth, person.Birth);
  EXPECT_TRUE(loaded.SexFlag);
  EXPECT_EQ(loaded.Icon, 5);
  // The Sex column is stored inverted: SexFlag true is written as 0, and below false is written as
  // 1.
  EXPECT_EQ(Value(Format("select Sex from TBPerson where ID=%d", {person.ID})), "0");

  loaded.SexFlag = false;
  loaded.Name = "张三";
  ASSERT_TRUE(loaded.Save());
  // A loaded object saves as an update of its own row, keeping the ID.
  EXPECT_EQ(loaded.ID, person.ID);
  EXPECT_EQ(Value(Format("select Sex from TBPerson where ID=%d", {person.ID})), "1");
  EXPECT_EQ(Value(Format("select Name from TBPerson where ID=%d", {person.ID})), "张三");
}

TEST_F(Persons, ClearKeepsTheTypeOfAPersonAndSetsAnInstitutions) {
  TPersonOrg person;
  person.Type = 3;
  person.Name = "某人";
  person.Clear();
  EXPECT_EQ(person.Type, 3);
  EXPECT_EQ(person.Name, "");
  TInstitution bank;
  bank.Type = 1;
  bank.Clear();
  // A person's Clear keeps the chosen type, but an institution is reset to type 2 whatever it
  // held.
  EXPECT_EQ(bank.Type, 2);
}

TEST_F(Persons, TheNameCheckIgnoresOnlyTheObjectsOwnRow) {
  TInstitution bank;
  bank.Name = "中国\"银行\"";
  ASSERT_TRUE(bank.Save());
  TPersonOrg person;  // another type: the name is still taken
  EXPECT_TRUE(person.NameExists("中国\"银行\""));
  EXPECT_FALSE(person.NameExists("建设银行"));
  // NameExists leaves out only the row with the caller's own ID. The saved bank does not collide
  // with itself, while an unsaved object of another type still finds the name.
  EXPECT_FALSE(bank.NameExists("中国\"银行\""));
}

TEST_F(Persons, LoadingAnotherPersonLeavesNothingOfTheFirst) {
  TInstitution a;
  a.Name = "甲银行";
  a.Address = "甲地址";
  a.Connect = "甲电话";
  a.Icon = 4;
  a.Birth = 100;
  a.SexFlag = true;
  ASSERT_TRUE(a.Save());
  // B is written with raw SQL so it has none of A's address, contact, icon, birth or sex values; a
  // load that only overwrote present columns would show A's leftovers.
  Exec("insert into TBPerson(Name,Type,Sex) values(\"乙\",1,1)");
  const int b = std::stoi(Value("select ID from TBPerson where Name=\"乙\""));

  TPersonOrg person;
  ASSERT_TRUE(person.Load(a.ID));
  ASSERT_EQ(person.Type, 2);
  ASSERT_TRUE(person.Load(b));
  EXPECT_EQ(person.Name, "乙");
  EXPECT_EQ(person.Type, 1);
  EXPECT_EQ(person.Address, "");
  EXPECT_EQ(person.Connect, "");
  EXPECT_EQ(person.Icon, 0);
  EXPECT_EQ(person.Birth, 0.0);
  EXPECT_FALSE(person.SexFlag);

  ASSERT_TRUE(person.Load(a.ID));
  // A missing key makes Load return false and clear the object entirely, type included, instead of
  // keeping the previous person.
  EXPECT_FALSE(person.Load(b + 100));
  EXPECT_FALSE(person.Loaded);
  EXPECT_EQ(person.ID, 0);
  EXPECT_EQ(person.Name, "");
  EXPECT_EQ(person.Type, 0);
}

// Every place that refers to a person keeps it from being deleted.
class PersonReferences : public test::LedgerBook,
                         public ::testing::WithParamInterface<const char*> {};

// Each parameter is an insert whose %d becomes the bank's ID in one referring column. The refused
// delete must leave the row, the object's fields and the change counter unchanged.
TEST_P(PersonReferences, KeepAnInstitutionFromBeingDeleted) {
  TInstitution bank;
  bank.Name = "工商银行";
  ASSERT_TRUE(bank.Save());
  Exec(Format(GetParam(), {bank.ID}));
  const int counter = ChangeCounter();
  EXPECT_TRUE(bank.IsReferenced());
  EXPECT_FALSE(bank.Delete());
  EXPECT_EQ(Count(Format("TBPerson where ID=%d", {bank.ID})), "1");
  EXPECT_EQ(bank.Name, "工商银行");
  EXPECT_EQ(ChangeCounter(), counter);
}

INSTANTIATE_TEST_SUITE_P(
    Uses, PersonReferences,
    ::testing::Values("insert into TBAcctDetail(AcctID,InstitutionID) values(50,%d)",
                      "insert into TBDebtAcct(AcctID,Creditor) values(50,%d)",
                      "insert into TBDebtAcct(AcctID,Cautionern) values(50,%d)",
                      "insert into TBInsure(AcctID,Owner) values(50,%d)",
                      "insert into TBInsure(AcctID,Beneficiary) values(50,%d)",
                      "insert into TBInsure(AcctID,Insurer) values(50,%d)",
                      "insert into TBInsure(AcctID,Institution) values(50,%d)",
                      "insert into TBOldTransaction(ID,TransType,PersonID) values(50,1,%d)",
                      "insert into TBPlanTransaction(ID,TransType,PersonID) values(50,1,%d)",
                      "insert into TBTransaction(ID,TransType,PersonID) values(50,1,%d)",
                      "insert into TBStdAcct(Name,AcctType,Owner) values(\"户\",1,%d)"));

TEST_F(Persons, AnInstitutionInUseByAnAccountCannotBeDeletedAndAFreeOneCan) {
  TInstitution bank;
  bank.Name = "建设银行";
  ASSERT_TRUE(bank.Save());
  TCurrentAcct account;
  account.Detail().InstitutionID = bank.ID;
  ASSERT_TRUE(account.Save());
  // A saved account whose detail names the bank blocks the delete, just as the raw rows above do.
  EXPECT_FALSE(bank.Delete());

  TInstitution free;
  free.Name = "农业银行";
  ASSERT_TRUE(free.Save());
  const int id = free.ID;
  const int counter = ChangeCounter();
  EXPECT_TRUE(free.Delete());
  EXPECT_EQ(Count(Format("TBPerson where ID=%d", {id})), "0");
  // A successful delete clears the object and counts as one change.
  EXPECT_EQ(free.ID, 0);
  EXPECT_EQ(free.Name, "");
  EXPECT_EQ(ChangeCounter(), counter + 1);
}

}  // namespace
}  // namespace quillo
