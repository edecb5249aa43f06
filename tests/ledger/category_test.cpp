/*
 * Tests TCategory saves, loads and deletes against the LedgerBook fixture. Saving trims the name
 * and cuts it to its byte limit, and sets Freq for a new category from its siblings. A subcategory
 * takes its parent's CType, and a parent's type change is written down to its children. Loading
 * replaces every field, a failed load clears the object, and only a loaded category can be
 * deleted.
 */
#include <gtest/gtest.h>

#include <string>

#include "book/change_counter.h"
#include "ledger/master/category.h"
#include "ledger_book_fixture.h"
#include "platform/format.h"

namespace quillo {
namespace {

using Categories = test::LedgerBook;

TEST_F(Categories, ANewTopLevelCategorySortsFirstAmongItsSiblings) {
  // All top-level categories are set to 0 except ID 8 at 41, so the new top-level category gets
  // 42, one above the highest sibling.
  Exec("update TBCategory set Freq=0 where ID1=0");
  Exec("update TBCategory set Freq=41 where ID=8");
  TCategory category;
  category.CName = "  稿费 ";
  ASSERT_TRUE(category.Save());
  EXPECT_GT(category.ID, 0);
  EXPECT_TRUE(category.Loaded);
  // Surrounding spaces are trimmed before the save.
  EXPECT_EQ(category.CName, "稿费");
  EXPECT_EQ(category.Freq, 42);
  EXPECT_EQ(Value(Format("select Freq from TBCategory where ID=%d", {category.ID})), "42");
  EXPECT_EQ(ChangeCounter(), 2);

  // The first child of a category without children gets 1.
  TCategory child;
  child.ID1 = category.ID;
  child.CName = "约稿";
  ASSERT_TRUE(child.Save());
  EXPECT_EQ(child.Freq, 1);
}

TEST_F(Categories, ASubcategoryTakesItsParentsTypeAndAParentPassesItsTypeDown) {
  TCategory parent;
  parent.CName = "兼职";
  parent.CType = 1;
  ASSERT_TRUE(parent.Save());
  TCategory child;
  child.CName = "家教";
  child.ID1 = parent.ID;
  child.CType = 2;
  ASSERT_TRUE(child.Save());
  // The requested type 2 is replaced by the parent's 1.
  EXPECT_EQ(child.CType, 1);
  EXPECT_EQ(Value(Format("select CType from TBCategory where ID=%d", {child.ID})), "1");

  parent.CType = 2;
  ASSERT_TRUE(parent.Save());
  // Saving the parent with a new type rewrites the child's stored row as well.
  EXPECT_EQ(Value(Format("select CType from TBCategory where ID=%d", {child.ID})), "2");
}

struct CategoryNameCase {
  const char* what;
  std::string given;
  std::string stored;
};

class CategoryNames : public test::LedgerBook,
                      public ::testing::WithParamInterface<CategoryNameCase> {};

TEST_P(CategoryNames, AreCutToTwentyBytes) {
  TCategory category;
  category.CName = GetParam().given;
  ASSERT_TRUE(category.Save());
  EXPECT_EQ(Value(Format("select CName from TBCategory where ID=%d", {category.ID})),
            GetParam().stored);
}

// Quotes are stored as given. The 25-character name keeps its first ten characters, and a
// character that would straddle the limit is dropped whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryNames,
    ::testing::Values(
        CategoryNameCase{"double_quote", "\"小\"金库", "\"小\"金库"},
        CategoryNameCase{"chinese_25", "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰",
                         "一二三四五六七八九十"},
        CategoryNameCase{"cut_in_a_character", std::string(19, 'x') + "费", std::string(19, 'x')}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Categories, UpdatesKeepTheKeyAndCutTheDescription) {
  TCategory category;
  category.CName = "书报";
  category.CType = 2;
  ASSERT_TRUE(category.Save());
  const int id = category.ID;
  category.Description = std::string(49, 'd') + "说明";
  category.mandatory = true;
  category.HideFlag = true;
  category.Freq = 7;
  ASSERT_TRUE(category.Save());
  EXPECT_EQ(category.ID, id);
  // Description is cut on save, dropping the suffix that would cross its limit, and the object
  // holds the cut value.
  EXPECT_EQ(category.Description, std::string(49, 'd'));

  TCategory loaded;
  ASSERT_TRUE(loaded.Load(id));
  EXPECT_EQ(loaded.CName, "书报");
  EXPECT_EQ(loaded.CType, 2);
  EXPECT_EQ(loaded.Freq, 7);
  EXPECT_TRUE(loaded.mandatory);
  EXPECT_TRUE(loaded.HideFlag);
  EXPECT_EQ(loaded.Description, std::string(49, 'd'));
}

TEST_F(Categories, LoadingAnotherCategoryLeavesNothingOfTheFirst) {
  TCategory a;
  a.CName = "甲";
  a.Description = "甲说明";
  a.mandatory = true;
  a.HideFlag = true;
  a.CType = 2;
  ASSERT_TRUE(a.Save());
  Exec("insert into TBCategory(ID1,CName,CType,Freq) values(0,\"乙\",1,3)");
  const int b = std::stoi(Value("select ID from TBCategory where CName=\"乙\""));

  TCategory category;
  ASSERT_TRUE(category.Load(a.ID));
  ASSERT_TRUE(category.Load(b));
  EXPECT_EQ(category.CName, "乙");
  // Fields empty or absent in the second row are reset, not carried over from the first load.
  EXPECT_EQ(category.Description, "");
  EXPECT_FALSE(category.mandatory);
  EXPECT_FALSE(category.HideFlag);
  EXPECT_EQ(category.CType, 1);
  EXPECT_EQ(category.Freq, 3);
  // A failed load clears the object: Loaded false, ID 0 and an empty name.
  EXPECT_FALSE(category.Load(b + 100));
  EXPECT_FALSE(category.Loaded);
  EXPECT_EQ(category.ID, 0);
  EXPECT_EQ(category.CName, "");
}

TEST_F(Categories, OnlyALoadedCategoryCanBeDeleted) {
  TCategory category;
  category.ID = 8;
  // Setting ID alone does not allow a delete, and the row stays.
  EXPECT_FALSE(category.Delete());
  EXPECT_EQ(Count("TBCategory where ID=8"), "1");
  ASSERT_TRUE(category.Load(8));
  const int counter = ChangeCounter();
  EXPECT_TRUE(category.Delete());
  EXPECT_EQ(Count("TBCategory where ID=8"), "0");
  EXPECT_EQ(ChangeCounter(), counter + 1);
}

}  // namespace
}  // namespace quillo
