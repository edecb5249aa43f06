#pragma once

#include <string>

#include "ledger/base_object.h"
#include "platform/date_time.h"

namespace quillo {

// A person or an organisation (TBPerson). Type 2 is an institution (bank,
// broker, insurer); the other values are persons.
class TPersonOrg : public TBaseObject {
 public:
  TPersonOrg();
  // Resets ID, the texts, Birth and Icon; Type stays what it was.
  void Clear() override;

  const int NameLimit = 40;
  const int AddressLimit = 50;
  const int ConnectLimit = 100;

  // Whether another row of TBPerson (of any type) bears `name`; for a saved
  // object its own row does not count.
  bool NameExists(const std::string& name);
  // Whether an account, a loan, a policy or a transaction refers to the
  // person. A count that cannot be read counts as a reference.
  bool IsReferenced();

  std::string Name;
  int Type = 0;
  std::string Connect;
  std::string Address;
  TDateTime Birth = 0.0;
  bool SexFlag = false;  // true exactly when the stored Sex is 0
  int Icon = 0;

 protected:
  bool LoadRow(int id) override;
  bool SaveRows() override;
  bool DeleteRows() override;
  // Clear keeps Type; a load must not.
  void ClearForLoad() override;
};

// An institution: a TPersonOrg of Type 2.
class TInstitution : public TPersonOrg {
 public:
  TInstitution();
  void Clear() override;
};

}  // namespace quillo
