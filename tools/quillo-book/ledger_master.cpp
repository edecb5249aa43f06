/*
 * Reads and writes the book's accounts, categories and securities through the ledger objects for
 * the ledger and ledger-apply commands. The JSON readers list IDs with one SQL query, then load
 * each object by ID and skip IDs that fail to load. The Apply functions first check a line's keys,
 * then either delete a stored object, or create a new one for "add" or load the stored one for
 * "change", copy the given fields into it and save it, returning its ID. Failures a line causes
 * throw BadLine; a query that cannot run throws runtime_error.
 */
#include "ledger_master.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/lf_query.h"
#include "ledger/accounts/asset_acct.h"
#include "ledger/accounts/cash_acct.h"
#include "ledger/accounts/check_acct.h"
#include "ledger/accounts/credit_card_acct.h"
#include "ledger/accounts/current_acct.h"
#include "ledger/accounts/debt_acct.h"
#include "ledger/accounts/exchange_acct.h"
#include "ledger/accounts/fixed_deposit_acct.h"
#include "ledger/accounts/gold_acct.h"
#include "ledger/accounts/insure_acct.h"
#include "ledger/accounts/money_acct.h"
#include "ledger/accounts/nmarket_debt_acct.h"
#include "ledger/accounts/open_fund_acct.h"
#include "ledger/accounts/prac_acct.h"
#include "ledger/accounts/security_acct.h"
#include "ledger/accounts/std_acct.h"
#include "ledger/master/category.h"
#include "ledger/master/securities_obj.h"
#include "ledger_refs.h"
#include "platform/format.h"

namespace quillo::book_tool {
namespace {

std::vector<int> IdsOf(const std::string& sql) {
  TLfQuery query;
  if (!query.OpenSQL(sql)) throw std::runtime_error("the book cannot be read: " + sql);
  std::vector<int> ids;
  for (; !query.Eof(); query.Next()) ids.push_back(static_cast<int>(query.Fields(0)->AsInteger()));
  query.Close();
  return ids;
}

// One query per account, summing the Amount of its statement lines.
Currency AccountBalance(int acct_id) {
  TLfQuery query;
  if (!query.OpenSQL(
          Format("select Sum(Amount) as ASUM from TBstatement where AcctID=%d ", {acct_id})))
    throw std::runtime_error("the statement lines cannot be read");
  const Currency balance = query.FieldByName("ASUM")->AsCurrency();
  query.Close();
  return balance;
}

// A new, cleared account of the class of `acct_type`.
std::unique_ptr<TStdAcct> NewAccount(int acct_type) {
  // The type code picks the account class, 1 for cash through 15; any other code is a BadLine.
  switch (acct_type) {
    case 1:
      return std::make_unique<TCashAcct>();
    case 2:
      return std::make_unique<TCurrentAcct>();
    case 3:
      return std::make_unique<TCreditCardAcct>();
    case 4:
      return std::make_unique<TCheckAcct>();
    case 5:
      return std::make_unique<TFixedDepositAcct>();
    case 6:
      return std::make_unique<TDebtAcct>();
    case 7:
      return std::make_unique<TAssetAcct>();
    case 8:
      return std::make_unique<TSecurityAcct>();
    case 9:
      return std::make_unique<TNMarketDebtAcct>();
    case 10:
      return std::make_unique<TOpenFundAcct>();
    case 11:
      return std::make_unique<TPracAcct>();
    case 12:
      return std::make_unique<TExchangeAcct>();
    case 13:
      return std::make_unique<TInsureAcct>();
    case 14:
      return std::make_unique<TGoldAcct>();
    case 15:
      return std::make_unique<TMoneyAcct>();
    default:
      throw BadLine("no account type " + std::to_string(acct_type));
  }
}

// A securities account takes its currency through its market kind.
void SetCurrency(TStdAcct& acct, int currency) {
  // Only a securities account given currency 1 to 3 takes it through SetSecuAcctType; any other
  // value, even on a securities account, goes straight to CurrType.
  if (auto* securities = dynamic_cast<TSecurityAcct*>(&acct)) {
    if (currency >= 1 && currency <= 3) {
      securities->SetSecuAcctType(currency);
      return;
    }
  }
  acct.CurrType = currency;
}

int RequiredId(const Json& line) {
  // A missing or null "id" fails below; a non-integer one fails inside IntField.
  const std::optional<int> id = IntField(line, "id");
  if (!id) throw BadLine("\"id\" is missing");
  return *id;
}

std::unique_ptr<TStdAcct> StoredAccount(const Json& line) {
  const int id = RequiredId(line);
  std::unique_ptr<TStdAcct> acct = TStdAcct::LoadAccount(id);
  // LoadAccount may return nothing or an account whose ID differs; both count as not found.
  if (!acct || acct->ID != id) throw BadLine("no account has the ID " + std::to_string(id));
  return acct;
}

template <class Object>
std::unique_ptr<Object> Stored(const Json& line, const char* what) {
  const int id = RequiredId(line);
  // Object needs a default constructor, a Load(int) returning bool and an ID field.
  auto object = std::make_unique<Object>();
  if (!object->Load(id) || object->ID != id) {
    throw BadLine(std::string("no ") + what + " has the ID " + std::to_string(id));
  }
  return object;
}

}  // namespace

Json AccountsJson() {
  Json out = Json::array();
  for (int id : IdsOf("select ID from TBStdAcct order by ID")) {
    std::unique_ptr<TStdAcct> acct = TStdAcct::LoadAccount(id);
    if (!acct) continue;
    out.push_back({{"id", acct->ID},
                   {"name", acct->Name},
                   {"type", acct->AcctType},
                   {"currency", acct->CurrType},
                   {"balance", MoneyJson(AccountBalance(acct->ID))},
                   {"finished", acct->IsFinished()}});
  }
  return out;
}

Json CategoriesJson() {
  Json out = Json::array();
  // One category object is reused for every ID.
  TCategory category;
  for (int id : IdsOf("select ID from TBCategory order by ID")) {
    if (!category.Load(id)) continue;
    out.push_back({{"id", category.ID},
                   {"name", category.CName},
                   {"parent", RefJson(category.ID1)},
                   {"type", category.CType}});
  }
  return out;
}

Json SecuritiesJson() {
  Json out = Json::array();
  TSecuritiesObj security;
  // Securities are keyed by TransObjID.
  for (int id : IdsOf("select TransObjID from TBSecurities order by TransObjID")) {
    if (!security.Load(id)) continue;
    out.push_back({{"id", security.ID}, {"code", security.SecuCode}, {"name", security.SecuName}});
  }
  return out;
}

int ApplyAccount(const std::string& op, const Json& line) {
  CheckKeys(line, {"op", "kind", "id", "name", "type", "currency", "finished"});
  // A delete reads only "id"; other known fields are accepted and ignored.
  if (op == "delete") {
    std::unique_ptr<TStdAcct> acct = StoredAccount(line);
    if (!acct->Delete()) throw BadLine("the account refused to be deleted");
    return acct->ID;
  }
  std::unique_ptr<TStdAcct> acct;
  const std::optional<int> type = IntField(line, "type");
  const std::optional<int> currency = IntField(line, "currency");
  if (op == "add") {
    if (!type) throw BadLine("\"type\" is missing");
    acct = NewAccount(*type);
    // A new account gets currency 1 when none is given.
    SetCurrency(*acct, currency.value_or(1));
  } else {
    acct = StoredAccount(line);
    // Giving the same type on a change is allowed.
    if (type && *type != acct->AcctType) throw BadLine("a change cannot change the type");
    if (currency) SetCurrency(*acct, *currency);
  }
  if (const auto name = TextField(line, "name")) acct->Name = *name;
  // Every add and change clears HideFlag.
  acct->HideFlag = false;
  if (!acct->Save()) {
    throw BadLine("the account \"" + acct->Name + "\" refused to be saved (a duplicate name?)");
  }
  // The finished flag is set only after Save succeeded.
  if (const auto finished = BoolField(line, "finished")) acct->SetFinished(*finished);
  return acct->ID;
}

int ApplyCategory(const std::string& op, const Json& line) {
  CheckKeys(line, {"op", "kind", "id", "name", "parent", "type"});
  if (op == "delete") {
    auto category = Stored<TCategory>(line, "category");
    if (!category->Delete()) throw BadLine("the category refused to be deleted");
    return category->ID;
  }
  auto category = op == "add" ? std::make_unique<TCategory>() : Stored<TCategory>(line, "category");
  if (line.contains("parent")) {
    // A present "parent" for which CategoryRef gives nothing becomes 0, making the category
    // top-level. Example: parent 5, where category 5 has ID1 0 and CType 2, gives ID1 5 and CType
    // 2, so "type" may be left out.
    const int parent = CategoryRef(line, "parent").value_or(0);
    if (parent != 0) {
      TCategory top;
      // Only one level of nesting: the parent must have no parent itself, and a parent that fails
      // to load gives the same error.
      if (!top.Load(parent) || top.ID1 != 0) {
        throw BadLine("the parent must be a top-level category");
      }
      category->CType = top.CType;  // a subcategory has its parent's type
    }
    category->ID1 = parent;
  }
  const std::optional<int> type = IntField(line, "type");
  // An explicit "type" overrides the type taken from the parent.
  if (type) {
    category->CType = *type;
  } else if (op == "add" && category->ID1 == 0) {
    throw BadLine("\"type\" is missing");
  }
  if (const auto name = TextField(line, "name")) category->CName = *name;
  // A change may keep the stored name; an add must bring one.
  if (op == "add" && category->CName.empty()) throw BadLine("\"name\" is missing");
  if (!category->Save()) {
    throw BadLine("the category \"" + category->CName + "\" refused to be saved");
  }
  return category->ID;
}

int ApplySecurity(const std::string& op, const Json& line) {
  CheckKeys(line, {"op", "kind", "id", "code", "name"});
  if (op == "delete") {
    auto security = Stored<TSecuritiesObj>(line, "security");
    if (!security->Delete()) throw BadLine("the security refused to be deleted");
    return security->ID;
  }
  auto security =
      op == "add" ? std::make_unique<TSecuritiesObj>() : Stored<TSecuritiesObj>(line, "security");
  if (const auto code = TextField(line, "code")) security->SecuCode = *code;
  if (const auto name = TextField(line, "name")) security->SecuName = *name;
  // Only an add requires both code and name to be non-empty; a change may set either alone.
  if (op == "add" && (security->SecuCode.empty() || security->SecuName.empty())) {
    throw BadLine("a security needs \"code\" and \"name\"");
  }
  if (!security->Save()) {
    throw BadLine("the security \"" + security->SecuName + "\" refused to be saved");
  }
  return security->ID;
}

}  // namespace quillo::book_tool
