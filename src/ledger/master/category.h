#pragma once

#include <string>

#include "ledger/base_object.h"

namespace quillo {

// An income, expense, investment or other category (TBCategory), on two
// levels: a subcategory names its top-level category in ID1 and always has
// that category's CType.
class TCategory : public TBaseObject {
 public:
  TCategory();
  void Clear() override;

  const int DescriptionLimit = 50;
  const int NameLimit = 20;

  std::string CName;
  int ID1 = 0;
  int CType = 1;  // 1 income, 2 expense, 3 investment, 4 other
  bool mandatory = false;
  std::string Description;
  bool HideFlag = false;
  int Freq = 0;  // use frequency; higher sorts first

 protected:
  bool LoadRow(int id) override;
  bool SaveRows() override;
  bool DeleteRows() override;

 private:
  bool PassTypeDown();
};

}  // namespace quillo
