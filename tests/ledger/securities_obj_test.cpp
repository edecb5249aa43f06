/*
 * Checks securities and their shared trade-object rows against a fresh ledger book. Saving a
 * security trims and cuts its code and name, writes its own row and an object row of type 3 under
 * the same key, and writes the currency on an update only for kind 11. A security counts as in use
 * while a statement line or a reminder names it, and then it cannot be deleted. A free one is
 * deleted together with its prices. A bare trade object is created once and never rewritten, and
 * its delete removes every price that names it on either side.
 */
#include <gtest/gtest.h>

#include <string>

#include "book/change_counter.h"
#include "ledger/master/securities_obj.h"
#include "ledger/master/std_trans_object.h"
#include "ledger_book_fixture.h"
#include "platform/format.h"

namespace quillo {
namespace {

using Securities = test::LedgerBook;

TEST_F(Securities, ANewSecurityGetsItsObjectRowAndName) {
  TSecuritiesObj security;
  security.SecuCode = " 600000 ";
  security.SecuName = "浦发\"银行\"";
  security.SecuType = 5;
  security.CurrType = 2;
  ASSERT_TRUE(security.Save());
  ASSERT_GT(security.ID, 0);
  EXPECT_EQ(security.SecuCode, "600000");
  // DisplayName joins the trimmed code and the name with a bar.
  EXPECT_EQ(security.DisplayName(), "600000|浦发\"银行\"");
  // The object row shares the security's key and is stored with object type 3.
  EXPECT_EQ(
      Value(Format("select ObjectTypeID from TBStdTransObject where TransObjID=%d", {security.ID})),
      "3");
  // The stored object name joins code and name with a control character, not with the display bar.
  EXPECT_EQ(
      Value(Format("select ObjName from TBStdTransObject where TransObjID=%d", {security.ID})),
      "600000\x04浦发\"银行\"");
  // An insert keeps the currency whatever the kind.
  EXPECT_EQ(Value(Format("select CurrType from TBSecurities where TransObjID=%d", {security.ID})),
            "2");
  // Two rows are written by one save, yet the counter moves by only one.
  EXPECT_EQ(ChangeCounter(), 2);

  // An update keeps it only for kind 11.
  ASSERT_TRUE(security.Save());
  EXPECT_EQ(Value(Format("select CurrType from TBSecurities where TransObjID=%d", {security.ID})),
            "0");
  security.SecuType = 11;
  ASSERT_TRUE(security.Save());
  EXPECT_EQ(Value(Format("select CurrType from TBSecurities where TransObjID=%d", {security.ID})),
            "2");
  // Three saves still leave a single securities row, because only the first one inserts.
  EXPECT_EQ(Count("TBSecurities"), "1");
}

TEST_F(Securities, CodeAndNameAreCutToTheirByteLimits) {
  TSecuritiesObj security;
  security.SecuCode = "1234567890";
  security.SecuName = "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰";
  ASSERT_TRUE(security.Save());
  // The code keeps 8 bytes. The name keeps 10 wide characters, the same 20 bytes that below hold
  // 19 letters but not the character after them.
  EXPECT_EQ(security.SecuCode, "12345678");
  EXPECT_EQ(security.SecuName, "一二三四五六七八九十");
  security.SecuName = std::string(19, 'n') + "股";
  ASSERT_TRUE(security.Save());
  EXPECT_EQ(Value(Format("select SecuName from TBSecurities where TransObjID=%d", {security.ID})),
            std::string(19, 'n'));
}

TEST_F(Securities, LoadReadsTheRowsAndLeavesNothingOfAPreviousSecurity) {
  TSecuritiesObj a;
  a.SecuCode = "000002";
  a.SecuName = "万科A";
  a.SecuType = 11;
  a.CurrType = 3;
  ASSERT_TRUE(a.Save());
  TSecuritiesObj security;
  ASSERT_TRUE(security.Load(a.ID));
  EXPECT_EQ(security.SecuCode, "000002");
  EXPECT_EQ(security.SecuName, "万科A");
  EXPECT_EQ(security.SecuType, 11);
  EXPECT_EQ(security.CurrType, 3);
  // ObjectTypeID comes from the object row rather than the securities row.
  EXPECT_EQ(security.ObjectTypeID, 3);

  // A key without an object row still loads, empty.
  EXPECT_TRUE(security.Load(a.ID + 100));
  // Loaded stays true while the ID reads 0, so Loaded alone does not reveal a missing key here,
  // unlike a person or account load.
  EXPECT_TRUE(security.Loaded);
  EXPECT_EQ(security.ID, 0);
  EXPECT_EQ(security.SecuCode, "");
  EXPECT_EQ(security.SecuName, "");
  EXPECT_EQ(security.SecuType, 0);
  EXPECT_EQ(security.CurrType, 0);
}

TEST_F(Securities, ASecurityInUseStaysAndAFreeOneGoesWithItsPrices) {
  TSecuritiesObj used;
  used.SecuCode = "600036";
  ASSERT_TRUE(used.Save());
  // A statement line naming the security as its trans object puts it in use, and Delete then
  // refuses and keeps the row.
  Exec(
      Format("insert into TBStatement(TransID,AcctID,TransObjectID,Amount,TransDate) "
             "values(1,1,%d,100,#2006-01-01#)",
             {used.ID}));
  EXPECT_TRUE(used.InUse());
  EXPECT_FALSE(used.Delete());
  EXPECT_EQ(Count(Format("TBSecurities where TransObjID=%d", {used.ID})), "1");

  TSecuritiesObj reminded;
  reminded.SecuCode = "600037";
  ASSERT_TRUE(reminded.Save());
  // A reminder setting whose ObjectID is the security also counts as a use.
  Exec(Format("insert into TBRemindSetting(ObjectID,RemindType) values(%d,3)", {reminded.ID}));
  EXPECT_TRUE(reminded.InUse());

  TSecuritiesObj free;
  free.SecuCode = "600038";
  ASSERT_TRUE(free.Save());
  EXPECT_FALSE(free.InUse());
  // A price row is not a use. Deleting the free security removes the price along with the
  // securities and object rows, all as one change.
  Exec(
      Format("insert into TBStdPrice(PriceDate,ObjectID,MessureQuant,MessureObjectID,ObjectQuant)"
             " values(#2006-01-01#,%d,9,1,1)",
             {free.ID}));
  const int counter = ChangeCounter();
  EXPECT_TRUE(free.Delete());
  EXPECT_EQ(Count(Format("TBSecurities where TransObjID=%d", {free.ID})), "0");
  EXPECT_EQ(Count(Format("TBStdTransObject where TransObjID=%d", {free.ID})), "0");
  EXPECT_EQ(Count(Format("TBStdPrice where ObjectID=%d", {free.ID})), "0");
  EXPECT_EQ(ChangeCounter(), counter + 1);
}

TEST_F(Securities, ATransObjectRowIsCreatedOnceAndDeletedWithAllItsPrices) {
  TStdTransObject object;
  object.ObjectTypeID = 2;
  ASSERT_TRUE(object.Save());
  const int id = object.ID;
  ASSERT_GT(id, 0);
  // Save on an object that already has an ID leaves the stored type untouched, so the row keeps
  // type 2 while the field says 4.
  object.ObjectTypeID = 4;
  ASSERT_TRUE(object.Save());  // an existing row stays as it is
  EXPECT_EQ(object.ID, id);
  EXPECT_EQ(Value(Format("select ObjectTypeID from TBStdTransObject where TransObjID=%d", {id})),
            "2");

  TStdTransObject loaded;
  ASSERT_TRUE(loaded.Load(id));
  EXPECT_EQ(loaded.ObjectTypeID, 2);
  Exec(
      Format("insert into TBStdPrice(PriceDate,ObjectID,MessureQuant,MessureObjectID,ObjectQuant)"
             " values(#2006-01-01#,%d,9,1,1)",
             {id}));
  // This second price names the object as the measuring side; Delete must remove prices on both
  // sides.
  Exec(
      Format("insert into TBStdPrice(PriceDate,ObjectID,MessureQuant,MessureObjectID,ObjectQuant)"
             " values(#2006-01-01#,1,9,%d,1)",
             {id}));
  EXPECT_TRUE(loaded.Delete());
  EXPECT_EQ(Count(Format("TBStdTransObject where TransObjID=%d", {id})), "0");
  EXPECT_EQ(Count(Format("TBStdPrice where ObjectID=%d or MessureObjectID=%d", {id, id})), "0");
  // Clear resets Loaded and the ID after the delete.
  loaded.Clear();
  EXPECT_FALSE(loaded.Loaded);
  EXPECT_EQ(loaded.ID, 0);
}

}  // namespace
}  // namespace quillo
