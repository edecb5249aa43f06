#pragma once

#include "ledger/base_object.h"

namespace quillo {

// An object that statement lines move (TBStdTransObject): a currency,
// household goods, a security, an open-end fund, a bond or standard gold.
// Its ID is the TransObjID.
class TStdTransObject : public TBaseObject {
 public:
  TStdTransObject();
  void Clear() override;

  const int NameLimit = 100;

  // 1 currency, 2 household goods, 3 security, 4 open-end fund, 5 bond,
  // 6 standard gold.
  int ObjectTypeID = 0;

 protected:
  // Reads the row; a missing row reads as ID 0 and type 0 and still counts
  // as loaded.
  bool LoadRow(int id) override;
  // Creates the row when the object has none; an existing row is kept.
  bool SaveRows() override;
  // Deletes the row and every price of or in the object.
  bool DeleteRows() override;
};

}  // namespace quillo
