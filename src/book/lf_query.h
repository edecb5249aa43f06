#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "book/db_connect.h"
#include "book/db_value.h"
#include "platform/bc_object.h"
#include "platform/currency.h"
#include "platform/date_time.h"

namespace quillo {

namespace engine {
class Database;
}

class TRowSet;

// The kind of value a field holds, from the column's declared type (or, for a
// computed column, from its value).
enum class TFieldKind {
  kText,
  kMemo,
  kInteger,
  kShort,
  kByte,
  kBoolean,
  kCurrency,
  kFloat,
  kDateTime,
  kUnknown
};

// One column of the current row of an open row set. Reads convert the way
// the desktop program's field objects do; writes need the row set in edit or
// append state and are checked against the column's type when posted.
class TField {
 public:
  TField(TRowSet* owner, int index) : owner_(owner), index_(index) {}

  const std::string& FieldName() const;
  TFieldKind Kind() const;
  // The declared size of a text column (characters); 0 otherwise.
  int Size() const;

  bool IsNull() const;
  const DbValue& Value() const;
  // Text: NULL is ""; a boolean is "True"/"False"; a date "YYYY-MM-DD" or
  // "YYYY-MM-DD HH:MM:SS"; a number its shortest text.
  std::string AsString() const;
  // Integer: NULL is 0; a float is rounded; a text must be a number.
  std::int64_t AsInteger() const;
  bool AsBoolean() const;
  double AsFloat() const;
  Currency AsCurrency() const;
  TDateTime AsDateTime() const;

  // Raise EngineError when the row set is not in edit or append state.
  void SetValue(const DbValue& value);
  void SetAsString(const std::string& value) { SetValue(DbValue(value)); }
  void SetAsInteger(std::int64_t value) { SetValue(DbValue(value)); }
  void SetAsBoolean(bool value) { SetValue(DbValue(std::int64_t{value ? -1 : 0})); }
  void SetAsFloat(double value) { SetValue(DbValue(value)); }
  void SetAsCurrency(Currency value) { SetValue(DbValue(value.ToDouble())); }
  void SetAsDateTime(TDateTime value) { SetValue(DbValue(value)); }
  void Clear() { SetValue(DbValue()); }

 private:
  TRowSet* owner_;
  int index_;
};

// Options of Locate.
struct TLocateOptions {
  bool case_insensitive = true;  // text compared as the book compares text
  bool partial_key = false;      // a text key matches the beginning of the value
};

// The row set a query object holds: what a static client cursor gives. The
// rows are read when it opens; Edit/Append/Post write through to the base
// table of a single-table select. TBaseQuery drives it; its operations are
// public so that a row set can be handed around as the data set object.
class TRowSet {
 public:
  TRowSet();
  ~TRowSet();
  TRowSet(const TRowSet&) = delete;
  TRowSet& operator=(const TRowSet&) = delete;

  // Binds the row set to an open engine (or none); closes it first.
  void SetConnection(TDBConnect* connect);
  // Runs a statement that returns no rows. Raises EngineError.
  void Execute(const std::string& sql);
  // Opens a statement as a row set on its first row. Raises EngineError.
  void Open(const std::string& sql);
  void Close();
  bool Active() const;
  const std::string& CommandText() const;

  int FieldCount() const;
  TField* Field(int index);
  // nullptr when no column has the name (letter case ignored).
  TField* FindField(const std::string& name);
  int RecordCount() const;
  int RecNo() const;
  bool Eof() const;
  void First();
  void Next();
  // Moves to row `index` (0-based) when it exists.
  void MoveTo(int index);

  enum class State { kBrowse, kEdit, kInsert };
  State EditState() const;
  void Edit();
  void Append();
  void Post();
  void Cancel();

  // Used by TField.
  const std::string& ColumnName(int index) const;
  TFieldKind ColumnKind(int index) const;
  int ColumnSize(int index) const;
  const DbValue& CurrentValue(int index) const;
  void SetCurrentValue(int index, const DbValue& value);

 private:
  struct Impl;
  struct WritePlan;
  WritePlan& PlanWrites(engine::Database& db);
  std::unique_ptr<Impl> impl_;
};

// A thin wrapper around one row set: runs statement texts in the book's SQL
// dialect and walks their rows. A statement the engine rejects makes ExecSQL
// and OpenSQL return false after a report to the silent hook.
class TBaseQuery : public TbcObject {
 public:
  TBaseQuery();
  // Uses `data_set` (not owned) in place of a row set of its own.
  explicit TBaseQuery(TRowSet* data_set);
  ~TBaseQuery() override;
  TBaseQuery(const TBaseQuery&) = delete;
  TBaseQuery& operator=(const TBaseQuery&) = delete;

  // Closes the row set when open and binds it to `connect` (or to none).
  void SetConnection(TDBConnect* connect);
  TDBConnect* Connection() const { return connect_; }

  // Closes the row set and runs the statement; true when it ran.
  bool ExecSQL(const std::string& sql);
  // Closes the row set, opens the statement and moves to the first row; true
  // when it opened.
  bool OpenSQL(const std::string& sql);
  void Close();
  bool Active() const;
  // The statement text last given to ExecSQL/OpenSQL.
  const std::string& SQL() const;
  // Why the last ExecSQL or OpenSQL failed, in the engine's words (a full
  // disk, a read-only or locked book, a statement it does not accept); empty
  // after one that ran.
  const std::string& LastError() const { return last_error_; }

  // The field of the current row; nullptr when the row set is closed. A name
  // the open set lacks raises EngineError. The first column of that name
  // wins, letter case ignored.
  TField* FieldByName(const std::string& name);
  int FieldCount() const;
  TField* Fields(int index);

  void First();
  void Next();
  bool Eof() const;
  // Rows of the open set; -1 when closed.
  int RecordCount() const;
  // 0-based position of the current row; -1 when closed.
  int RecNo() const;

  // "" when OpenSQL fails or there is no row; else the first row's column as
  // text. Closes the row set.
  std::string LookupString(const std::string& sql, const std::string& field);
  // Whether the statement opens with at least one row. Closes the row set.
  bool HasRows(const std::string& sql);

  // Edit state on the current row (when open).
  void Edit();
  // A new empty row appended to the set, in append state. Raises EngineError
  // when the row set is closed.
  void Append();
  // Writes the edited or appended row through to the base table (when open).
  // A value the column cannot hold, or a row set that is not a single-table
  // select, raises EngineError and leaves the row in its state.
  void Post();
  // Abandons the pending edit or append.
  void Cancel();
  // Moves to the first row whose key columns (names separated by ';') hold
  // the values; false (position unchanged) when none does.
  bool Locate(const std::string& key_fields, const std::vector<DbValue>& key_values,
              TLocateOptions options = {});

  TRowSet* DataSet() const { return data_set_; }

  // "ALTER TABLE %s ALTER COLUMN [%s] %s" through ExecSQL.
  void AlterColumn(const std::string& table, const std::string& column, const std::string& type);
  // A type beginning with "string" (any case) adds a text column through the
  // engine's catalogue, sized by the number after "|" (50 without one);
  // otherwise "ALTER TABLE %s ADD COLUMN [%s] %s" through ExecSQL.
  void AddColumn(const std::string& table, const std::string& column, const std::string& type);

 private:
  bool owns_data_set_ = true;
  TDBConnect* connect_ = nullptr;
  TRowSet* data_set_ = nullptr;
  std::string last_error_;
};

// OpenSQL for a statement that must run: raises EngineError naming it when
// the engine refuses it.
void MustOpenSQL(TBaseQuery& query, const std::string& sql);

// The query the ledger uses: bound to the current connection when created.
class TLfQuery : public TBaseQuery {
 public:
  TLfQuery();
};

}  // namespace quillo
