/*
 * Converts between the book's transaction objects and the JSON of the ledger command. ShapeOf
 * sorts an object by its dynamic type, ReadView pulls references and amounts into a View, Overlay
 * replaces the View's fields with those the line gives, and ApplyView writes the View back through
 * the shape's setters. ApplyTransaction drives this: a delete loads and deletes, an add starts
 * from an empty View on a new object, and a change starts from the stored object's View so fields
 * the line leaves out keep their values. TransactionJson prints the View together with the header
 * fields and each statement line paired with its stored ESum.
 */
#include "ledger_transactions.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/lf_query.h"
#include "ledger/transactions/account_currency.h"
#include "ledger/transactions/acct_bala_adjust.h"
#include "ledger/transactions/inc_exp.h"
#include "ledger/transactions/reconcile.h"
#include "ledger/transactions/stock_in_out.h"
#include "ledger/transactions/stock_trans.h"
#include "ledger/transactions/xfer.h"
#include "ledger_refs.h"
#include "platform/format.h"

namespace quillo::book_tool {
namespace {

// What a transaction says in the tool's terms: references and positive
// amounts whose direction the kind gives (a balance adjustment's and a
// reconciliation's amount carry their sign).
struct View {
  // For the ID fields, 0 means no reference.
  int account = 0;
  // The transfer's destination account, or a trade's cash account.
  int to_account = 0;
  int category = 0;
  int security = 0;
  // Left unset for transactions of shape kOther, which then print null.
  std::optional<Currency> amount;
  std::optional<Currency> quantity;
};

// The kinds ledger-apply writes, by the shape of their fields.
enum class Shape { kIncExp, kXfer, kAdjust, kShareMove, kReconcile, kTrade, kOther };

// The first matching test decides; share moves are tested before kAdjust because the share-move
// branches below handle them as TAcctBalaAdjust.
Shape ShapeOf(TStdTransaction& t) {
  if (dynamic_cast<TIncExp*>(&t)) return Shape::kIncExp;
  if (dynamic_cast<TXfer*>(&t)) return Shape::kXfer;
  if (dynamic_cast<TStockIn*>(&t) || dynamic_cast<TStockOut*>(&t)) return Shape::kShareMove;
  if (dynamic_cast<TAcctBalaAdjust*>(&t)) return Shape::kAdjust;
  if (dynamic_cast<TReconcile*>(&t)) return Shape::kReconcile;
  if (dynamic_cast<TStockTrans*>(&t)) return Shape::kTrade;
  return Shape::kOther;
}

// An amount of 50 with direction -1 gives -50; a direction of 0 or above keeps the amount
// positive.
Currency SignedAdjustment(const TAcctBalaAdjust& a) {
  return a.Direction() < 0 ? -a.GetAmount() : a.GetAmount();
}

View ReadView(TStdTransaction& t) {
  View v;
  switch (ShapeOf(t)) {
    case Shape::kIncExp: {
      auto& k = dynamic_cast<TIncExp&>(t);
      v.account = k.GetAccount();
      v.category = k.GetCategory();
      v.amount = k.GetAmount();
      break;
    }
    case Shape::kXfer: {
      auto& k = dynamic_cast<TXfer&>(t);
      v.account = k.GetFromAcct();
      v.to_account = k.GetToAcct();
      v.amount = k.GetAmount();
      break;
    }
    case Shape::kShareMove: {
      // For a share move, GetAmount is the quantity and GetCost the money value.
      auto& k = dynamic_cast<TAcctBalaAdjust&>(t);
      v.account = k.GetAccount();
      v.security = k.GetTransObject();
      v.quantity = k.GetAmount();
      v.amount = k.GetCost();
      break;
    }
    case Shape::kAdjust: {
      auto& k = dynamic_cast<TAcctBalaAdjust&>(t);
      v.account = k.GetAccount();
      v.amount = SignedAdjustment(k);
      break;
    }
    case Shape::kReconcile: {
      auto& k = dynamic_cast<TReconcile&>(t);
      v.account = k.GetAccount();
      v.amount = k.GetAmount();
      break;
    }
    case Shape::kTrade: {
      auto& k = dynamic_cast<TStockTrans&>(t);
      v.account = k.GetAccount();
      v.to_account = k.GetCashAccount();
      v.security = k.GetSecurity();
      v.quantity = k.GetQuantity();
      v.amount = k.GetAmount();
      break;
    }
    // Other types expose only their raw account and category fields.
    case Shape::kOther:
      v.account = t.AcctNo1;
      v.to_account = t.AcctNo2;
      v.category = t.Category.CategoryID;
      break;
  }
  return v;
}

// A missing value counts as zero; -5 raises BadLine instead of being stored.
Currency Positive(const std::optional<Currency>& value, const char* name) {
  const Currency v = value.value_or(Currency());
  if (v < Currency()) throw BadLine(std::string("\"") + name + "\" must not be negative");
  return v;
}

// No account, or an account whose currency is unknown, gives currency code 0.
int CurrencyOf(int acct_id) {
  return acct_id > 0 ? AccountCurrType(acct_id).value_or(0) : 0;
}

// Puts a whole view into the object (new or loaded) of kind code `type`.
void ApplyView(TStdTransaction& t, int type, const View& v) {
  switch (ShapeOf(t)) {
    case Shape::kIncExp: {
      auto& k = dynamic_cast<TIncExp&>(t);
      // The category is set first because the type check below reads the type back from the object
      // after it; only codes 1 and 2 are checked.
      if (v.category == 0) throw BadLine("\"category\" is missing");
      k.SetCategory(v.category);
      if ((type == 1 || type == 2) && k.TransType() != type) {
        throw BadLine("the category is not of the transaction's type " + std::to_string(type));
      }
      k.SetAccount(v.account);
      k.SetAmount(Positive(v.amount, "amount"));
      break;
    }
    case Shape::kXfer: {
      auto& k = dynamic_cast<TXfer&>(t);
      // The currency follows the source account, or the destination account when there is no
      // source.
      k.SetCurrency(CurrencyOf(v.account ? v.account : v.to_account));
      k.SetFromAcct(v.account);
      k.SetToAcct(v.to_account);
      k.SetAmount(Positive(v.amount, "amount"));
      break;
    }
    case Shape::kShareMove: {
      auto& k = dynamic_cast<TAcctBalaAdjust&>(t);
      k.SetAccount(v.account);
      // A security of 0 leaves the object's current security in place.
      if (v.security != 0) k.SetTransObject(v.security);
      k.SetAmount(Positive(v.quantity, "quantity"));
      k.SetCost(Positive(v.amount, "amount"));
      break;
    }
    case Shape::kAdjust: {
      auto& k = dynamic_cast<TAcctBalaAdjust&>(t);
      // A missing amount adjusts by 0; the sign moves into the direction, so -30 becomes direction
      // -1 with amount 30.
      const Currency amount = v.amount.value_or(Currency());
      k.SetAccount(v.account);
      k.SetTransObject(CurrencyOf(v.account));
      k.SetDirection(amount < Currency() ? -1 : 1);
      k.SetAmount(amount < Currency() ? -amount : amount);
      break;
    }
    case Shape::kReconcile: {
      auto& k = dynamic_cast<TReconcile&>(t);
      k.SetAccount(v.account);
      k.SetTransObject(CurrencyOf(v.account));
      // A reconciliation keeps its sign and skips the Positive check.
      k.SetAmount(v.amount.value_or(Currency()));
      break;
    }
    case Shape::kTrade: {
      auto& k = dynamic_cast<TStockTrans&>(t);
      k.SetAccount(v.account);
      k.SetCashAccount(v.to_account);
      if (v.security != 0) k.SetSecurity(v.security);
      k.SetQuantity(Positive(v.quantity, "quantity"));
      k.SetAmount(Positive(v.amount, "amount"));
      break;
    }
    case Shape::kOther:
      // An add whose type code gives no known shape fails here, before Save is reached.
      throw BadLine("transactions of type " + std::to_string(t.TransType()) +
                    " are not written by ledger-apply");
  }
}

// The view of `base` with the fields the line gives.
View Overlay(View v, const Json& line) {
  // A field the line omits or sets to null leaves the base value untouched.
  if (const auto id = AccountRef(line, "account")) v.account = *id;
  // Unlike the other references, a present toAccount set to null clears the destination to 0.
  if (line.contains("toAccount")) v.to_account = AccountRef(line, "toAccount").value_or(0);
  if (const auto id = CategoryRef(line, "category")) v.category = *id;
  if (const auto id = SecurityRef(line, "security")) v.security = *id;
  if (const auto amount = MoneyField(line, "amount")) v.amount = amount;
  if (const auto quantity = MoneyField(line, "quantity")) v.quantity = quantity;
  return v;
}

void ApplyHeader(TStdTransaction& t, const Json& line) {
  // Only the header fields the line carries are changed.
  if (const auto date = DateField(line, "date")) t.SetTDate(DateOf(*date));
  if (const auto time = DateField(line, "updateTime")) t.SetUpdateTime(*time);
  if (const auto price = NumberField(line, "price")) t.Price = *price;
  if (const auto commission = MoneyField(line, "commission")) t.Commission = *commission;
  if (const auto fee = MoneyField(line, "fee")) t.TotalFee = *fee;
  if (const auto text = TextField(line, "description")) t.Description = *text;
}

std::unique_ptr<TStdTransaction> NewOfType(int type) {
  // Code 0 is written as the balance adjustment of money accounts.
  if (type == 0) return std::make_unique<TCashAdjust>();
  // Any code other than 0 goes through CreateByType, and no object means an unknown type.
  std::unique_ptr<TStdTransaction> t = TStdTransaction::CreateByType(type);
  if (!t) throw BadLine("no transaction type " + std::to_string(type));
  return t;
}

std::unique_ptr<TStdTransaction> Stored(const Json& line) {
  const std::optional<int> id = IntField(line, "id");
  if (!id) throw BadLine("\"id\" is missing");
  std::unique_ptr<TStdTransaction> t = TStdTransaction::LoadTransaction(*id);
  // A load that yields a transaction under another ID is treated as not found.
  if (!t || t->ID != *id) throw BadLine("no transaction has the ID " + std::to_string(*id));
  return t;
}

// The ESum column of the transaction's lines, in line order.
std::vector<Currency> LineValues(int trans_id) {
  TLfQuery query;
  std::vector<Currency> values;
  // A failed query gives an empty list, so every line then prints an esum of 0.
  if (!query.OpenSQL(Format("select * from %s where TransId=%d order by ID",
                            {std::string("TBStatement"), trans_id})))
    return values;
  for (; !query.Eof(); query.Next()) values.push_back(query.FieldByName("ESum")->AsCurrency());
  query.Close();
  return values;
}

}  // namespace

Json TransactionJson(TStdTransaction& t) {
  const View v = ReadView(t);
  auto optional_money = [](const std::optional<Currency>& value) {
    return value ? MoneyJson(*value) : Json(nullptr);
  };
  Json lines = Json::array();
  const std::vector<Currency> values = LineValues(t.ID);
  // Statements and ESum values are paired by position, and a statement past the end of the values
  // gets 0.
  for (int i = 0; i < t.Statements.Count(); ++i) {
    const TStatement line = t.Statements.Get(i);
    lines.push_back(
        {{"account", line.AcctID},
         {"category", RefJson(line.CategoryID)},
         {"object", RefJson(line.TransObjectID)},
         {"amount", MoneyJson(line.Amount)},
         {"cost", MoneyJson(line.Cost)},
         {"esum", MoneyJson(i < static_cast<int>(values.size()) ? values[i] : Currency())}});
  }
  return {{"id", t.ID},
          {"type", t.TransType()},
          {"date", DateJson(t.TDate)},
          {"updateTime", DateTimeJson(t.UpdateTime)},
          {"account", RefJson(v.account)},
          {"toAccount", RefJson(v.to_account)},
          {"category", RefJson(v.category)},
          {"amount", optional_money(v.amount)},
          {"security", RefJson(v.security)},
          {"quantity", optional_money(v.quantity)},
          {"price", t.Price},
          {"commission", MoneyJson(t.Commission)},
          {"fee", MoneyJson(t.TotalFee)},
          {"description", t.Description},
          {"lines", lines}};
}

int ApplyTransaction(const std::string& op, const Json& line) {
  // The keys a transaction line may carry.
  CheckKeys(line,
            {"op", "kind", "id", "type", "date", "updateTime", "account", "toAccount", "category",
             "amount", "security", "quantity", "price", "commission", "fee", "description"});
  // A delete needs only "id"; the other allowed fields are ignored.
  if (op == "delete") {
    std::unique_ptr<TStdTransaction> t = Stored(line);
    if (!t->Delete()) throw BadLine("the transaction refused to be deleted");
    return t->ID;
  }
  std::unique_ptr<TStdTransaction> t;
  View view;
  const std::optional<int> type = IntField(line, "type");
  if (op == "add") {
    if (!type) throw BadLine("\"type\" is missing");
    t = NewOfType(*type);
  } else {
    t = Stored(line);
    // A change may repeat the type, but only with the stored value.
    if (type && *type != t->TransType()) throw BadLine("a change cannot change the type");
    // The stored view is the base, so a change touches only the fields the line names.
    view = ReadView(*t);
  }
  // Header fields go in before the view, and Save comes last, after both.
  ApplyHeader(*t, line);
  // On a change, the stored type stands in for a missing "type", so the income/expense category
  // check still runs.
  ApplyView(*t, type.value_or(t->TransType()), Overlay(view, line));
  if (!t->Save()) {
    throw BadLine("the transaction refused to be saved (missing account, category or security?)");
  }
  return t->ID;
}

}  // namespace quillo::book_tool
