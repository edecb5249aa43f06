/*
 * Implements the shared Load, Save and Delete flow of the ledger objects. Each public call wraps
 * the class's LoadRow, SaveRows or DeleteRows, and Save and Delete run inside a named savepoint
 * opened by Atomically. InsertRow reads a new key by comparing the table's largest key before and
 * after the insert.
 */
#include "ledger/base_object.h"

#include <exception>

#include <cstdint>
#include "book/change_counter.h"
#include "book/err_process.h"

namespace quillo {
namespace {

// Savepoint names are unique per process, so nested saves nest.
std::string NextSavepointName() {
  static unsigned long counter = 0;
  return "ledger_save_" + std::to_string(++counter);
}

std::optional<long long> LookupKey(TBaseQuery& query, const std::string& sql,
                                   const std::string& field) {
  // No key when the statement fails, the result is empty or the field is null, as Max over an
  // empty table gives.
  if (!query.OpenSQL(sql)) return std::nullopt;
  std::optional<long long> key;
  if (query.RecordCount() > 0) {
    TField* value = query.FieldByName(field);
    if (value != nullptr && !value->IsNull()) key = value->AsInteger();
  }
  query.Close();
  return key;
}

}  // namespace

TBaseObject::TBaseObject() : query_(std::make_unique<TLfQuery>()) {}

TBaseObject::~TBaseObject() {
  if (ownsQuery_ && query_) query_->Close();
}

void TBaseObject::Clear() {
  ID = 0;
}

bool TBaseObject::Load(int id) {
  // One object serves many rows: nothing of a row read before, nor half of
  // a row that failed to read, may survive a load.
  ClearForLoad();
  try {
    if (LoadRow(id)) {
      Loaded = true;
      return true;
    }
  } catch (const std::exception&) {
  }
  ClearForLoad();
  Loaded = false;
  return false;
}

bool TBaseObject::Save() {
  const int old_id = ID;
  if (!Atomically([this] { return SaveRows(); })) {
    // SaveRows may already have set ID from InsertRow before a later step failed; the rolled-back
    // row must not keep that key.
    ID = old_id;
    return false;
  }
  ChangeCounter() += 1;
  return true;
}

bool TBaseObject::Delete() {
  if (!Atomically([this] { return DeleteRows(); })) return false;
  ChangeCounter() += 1;
  return true;
}

bool TBaseObject::LoadRow(int) {
  TErrProcess::ReportError("TBaseObject.Load: this class does not load rows");
  return false;
}

bool TBaseObject::SaveRows() {
  return true;
}

bool TBaseObject::DeleteRows() {
  return false;
}

std::optional<int> TBaseObject::InsertRow(const std::string& insert_sql,
                                          const std::string& max_key_sql,
                                          const std::string& key_field) {
  TLfQuery& query = Query();
  const std::optional<long long> before = LookupKey(query, max_key_sql, key_field);
  if (!query.ExecSQL(insert_sql)) return std::nullopt;
  const std::optional<long long> after = LookupKey(query, max_key_sql, key_field);
  // With no earlier key (an empty table) any new key is taken; otherwise it must exceed the old
  // largest, e.g. 41 before and 41 after means no row appeared.
  if (!after || (before && *after <= *before)) {
    TErrProcess::ReportError("新记录的主键无法读取：" + insert_sql);
    return std::nullopt;
  }
  if (*after > INT32_MAX || *after < INT32_MIN) return std::nullopt;
  return static_cast<int>(*after);
}

bool TBaseObject::Atomically(const std::function<bool()>& body) {
  TDBConnect* connect = Query().Connection();
  const std::string name = NextSavepointName();
  // Without a connected connection or a savepoint the body still runs, but nothing it did can be
  // rolled back.
  const bool guarded = connect != nullptr && connect->Connected() && connect->Savepoint(name);
  bool ok = false;
  try {
    ok = body();
  } catch (const std::exception&) {
    ok = false;
  }
  if (guarded) {
    // The savepoint is released after a rollback as well, so each call ends its own savepoint.
    if (!ok) connect->RollbackToSavepoint(name);
    // A savepoint that cannot be released leaves the work undone as far as
    // the book is concerned: report failure.
    if (!connect->ReleaseSavepoint(name)) ok = false;
  }
  return ok;
}

}  // namespace quillo
