/*
 * Runs SQL statements on a book connection and serves a SELECT's rows for reading and editing.
 * TRowSet::Open reads every row of the result into memory, together with each column's name,
 * declared type and the base-table column it comes from. TField objects read and convert the
 * current row's values. Edit or Append copies a row into a buffer, SetValue marks fields as
 * assigned, and Post writes the assigned fields to the single base table by rowid, then reads the
 * stored row back. TBaseQuery wraps a TRowSet, turns engine errors from ExecSQL/OpenSQL into a
 * false result, and adds lookups, Locate and column changes.
 */
#include "book/lf_query.h"

#include <sqlite3.h>

#include <cmath>
#include <unordered_map>

#include "book/engine/database.h"
#include "book/engine/jet_type.h"
#include "book/engine/sql_functions.h"
#include "book/engine_error.h"
#include "book/err_process.h"
#include "platform/case_fold.h"

namespace quillo {

namespace {

// Double and Single both become kFloat. Any kind not listed becomes kUnknown.
TFieldKind KindOf(const engine::JetType& type) {
  switch (type.kind) {
    case engine::JetKind::kText:
      return TFieldKind::kText;
    case engine::JetKind::kMemo:
      return TFieldKind::kMemo;
    case engine::JetKind::kLong:
      return TFieldKind::kInteger;
    case engine::JetKind::kShort:
      return TFieldKind::kShort;
    case engine::JetKind::kByte:
      return TFieldKind::kByte;
    case engine::JetKind::kBoolean:
      return TFieldKind::kBoolean;
    case engine::JetKind::kCurrency:
      return TFieldKind::kCurrency;
    case engine::JetKind::kDouble:
    case engine::JetKind::kSingle:
      return TFieldKind::kFloat;
    case engine::JetKind::kDateTime:
      return TFieldKind::kDateTime;
    default:
      return TFieldKind::kUnknown;
  }
}

// TEXT and BLOB cells both become text values, copied byte for byte by length, so embedded zero
// bytes survive. A null data pointer gives "". A NULL cell falls to default and gives a null
// DbValue.
DbValue ColumnValue(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return DbValue(static_cast<std::int64_t>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
      return DbValue(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const void* data = sqlite3_column_blob(stmt, i);
      const int n = sqlite3_column_bytes(stmt, i);
      return DbValue(data ? std::string(static_cast<const char*>(data), static_cast<size_t>(n))
                          : std::string());
    }
    default:
      return DbValue();
  }
}

// Null, integer and float are checked first, and anything else binds as text. SQLITE_TRANSIENT
// makes SQLite take its own copy of the bytes before the call returns.
void Bind(sqlite3_stmt* stmt, int index, const DbValue& v) {
  if (v.IsNull()) {
    sqlite3_bind_null(stmt, index);
  } else if (v.IsInteger()) {
    sqlite3_bind_int64(stmt, index, v.Integer());
  } else if (v.IsFloat()) {
    sqlite3_bind_double(stmt, index, v.Float());
  } else {
    sqlite3_bind_text(stmt, index, v.Text().data(), static_cast<int>(v.Text().size()),
                      SQLITE_TRANSIENT);
  }
}

// Finalizes the statement on every way out of Open, thrown errors included. Copying is deleted so
// that finalize runs only once per statement.
class StatementGuard {
 public:
  explicit StatementGuard(sqlite3_stmt* s) : s_(s) {}
  ~StatementGuard() { sqlite3_finalize(s_); }
  StatementGuard(const StatementGuard&) = delete;
  StatementGuard& operator=(const StatementGuard&) = delete;
  sqlite3_stmt* get() const { return s_; }

 private:
  sqlite3_stmt* s_;
};

// A value with no time of day prints as year-month-day. Any other value adds hours, minutes and
// seconds. Milliseconds only decide which form is used and are never printed. A value that cannot
// be decoded falls back to FloatText.
std::string DateText(TDateTime value) {
  std::optional<CalendarDateTime> c = DecodeDateTime(value);
  if (!c) return engine::FloatText(value);
  char buf[32];
  if (c->hour == 0 && c->minute == 0 && c->second == 0 && c->millisecond == 0) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c->year, c->month, c->day);
  } else {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c->year, c->month, c->day,
                  c->hour, c->minute, c->second);
  }
  return buf;
}

[[noreturn]] void Mismatch(const std::string& field) {
  throw EngineError("Type mismatch: the value of field '" + field + "' cannot be converted.");
}

}  // namespace

// ---------------------------------------------------------------------------
// TRowSet

struct TRowSet::Impl {
  TDBConnect* connect = nullptr;
  std::string sql;
  bool active = false;

  std::vector<std::string> names;
  std::vector<engine::JetType> types;
  std::vector<std::string> origins;  // base-table column written through; "" when computed
  std::string base_table;
  bool has_row_id = false;

  // Every row of the result, loaded in full by Open. row_ids runs parallel to it and holds 0 when
  // the set has no row id.
  std::vector<std::vector<DbValue>> rows;
  std::vector<std::int64_t> row_ids;
  // Index into rows. A value equal to rows.size() means past the last row, which is Eof.
  int pos = 0;

  State state = State::kBrowse;
  // The row being edited or inserted. modified flags the fields SetValue touched, and only those
  // are written by Post.
  std::vector<DbValue> buffer;
  std::vector<bool> modified;
  // One TField per column, owned here. Pointers handed out by Field/FindField die at Close or at
  // the next Open.
  std::vector<std::unique_ptr<TField>> fields;

  std::unique_ptr<WritePlan> plan;  // worked out by the first Post

  // Throws when there is no connection, or the connection has no engine.
  engine::Database& Engine() const {
    if (!connect || !connect->Engine())
      throw EngineError("Operation is not allowed when the object is closed.");
    return *connect->Engine();
  }
};

TRowSet::TRowSet() : impl_(std::make_unique<Impl>()) {}
TRowSet::~TRowSet() = default;

// Closes first so no rows from the previous connection stay readable.
void TRowSet::SetConnection(TDBConnect* connect) {
  Close();
  impl_->connect = connect;
}

// Drops any open row set. Rows the statement might produce are not kept.
void TRowSet::Execute(const std::string& sql) {
  Close();
  impl_->sql = sql;
  impl_->Engine().Execute(sql);
}

void TRowSet::Open(const std::string& sql) {
  Close();
  impl_->sql = sql;
  engine::Database& db = impl_->Engine();
  std::shared_ptr<const engine::Translation> t = db.Translate(sql);
  // Only a statement the translation marks as a select may open, so a non-select is rejected
  // before it runs.
  if (t->kind != engine::StatementKind::kSelect)
    throw EngineError("The statement does not return a row set.");
  StatementGuard stmt(db.PrepareNative(t->sql));
  Impl& m = *impl_;
  // When has_row_id is set, the translated statement carries the rowid as one extra last column,
  // and it is kept out of the fields. Example: a column count of 4 gives 3 fields, and the rowid
  // is read from column 3.
  const int count = sqlite3_column_count(stmt.get()) - (t->has_row_id ? 1 : 0);
  // If the translation names a base table the engine no longer knows, has_row_id is false and
  // every Post throws.
  const engine::TableInfo* base = t->has_row_id ? db.FindTable(t->base_table) : nullptr;
  m.has_row_id = base != nullptr;
  m.base_table = base ? base->name : "";
  for (int i = 0; i < count; ++i) {
    m.names.emplace_back(sqlite3_column_name(stmt.get(), i));
    const char* decl = sqlite3_column_decltype(stmt.get(), i);
    m.types.push_back(decl ? engine::TypeFromDeclared(decl) : engine::JetType{});
    std::string origin;
    const char* table = sqlite3_column_table_name(stmt.get(), i);
    const char* column = sqlite3_column_origin_name(stmt.get(), i);
    // An origin is kept only for a column that comes straight from the base table, matched
    // case-insensitively. Expressions and columns of other tables get "" and count as computed.
    if (base && table && column && SameText(table, base->name)) origin = column;
    m.origins.push_back(origin);
  }
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    std::vector<DbValue> row;
    row.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) row.push_back(ColumnValue(stmt.get(), i));
    m.rows.push_back(std::move(row));
    m.row_ids.push_back(m.has_row_id ? sqlite3_column_int64(stmt.get(), count) : 0);
  }
  // A step error clears the partly read rows through Close before throwing, so the set is never
  // left active with half a result.
  if (rc != SQLITE_DONE) {
    const std::string msg = sqlite3_errmsg(db.Handle());
    Close();
    throw EngineError(msg);
  }
  // Fields are created only after all rows were read without error.
  for (int i = 0; i < count; ++i) m.fields.push_back(std::make_unique<TField>(this, i));
  m.pos = 0;
  m.active = true;
}

// The connection and the statement text survive. Everything else goes, including the write plan
// and any unposted buffer, which is dropped without writing.
void TRowSet::Close() {
  Impl& m = *impl_;
  m.active = false;
  m.names.clear();
  m.types.clear();
  m.origins.clear();
  m.base_table.clear();
  m.has_row_id = false;
  m.rows.clear();
  m.row_ids.clear();
  m.pos = 0;
  m.state = State::kBrowse;
  m.buffer.clear();
  m.modified.clear();
  m.fields.clear();
  m.plan.reset();
}

bool TRowSet::Active() const {
  return impl_->active;
}
const std::string& TRowSet::CommandText() const {
  return impl_->sql;
}
int TRowSet::FieldCount() const {
  return static_cast<int>(impl_->names.size());
}

TField* TRowSet::Field(int index) {
  if (index < 0 || index >= FieldCount()) return nullptr;
  return impl_->fields[static_cast<size_t>(index)].get();
}

TField* TRowSet::FindField(const std::string& name) {
  for (size_t i = 0; i < impl_->names.size(); ++i) {
    if (SameText(impl_->names[i], name)) return impl_->fields[i].get();
  }
  return nullptr;
}

int TRowSet::RecordCount() const {
  return impl_->active ? static_cast<int>(impl_->rows.size()) : -1;
}
int TRowSet::RecNo() const {
  return impl_->active ? impl_->pos : -1;
}

// While inserting, Eof is false even on an empty set, so readers still reach the buffer.
bool TRowSet::Eof() const {
  const Impl& m = *impl_;
  if (!m.active) return true;
  if (m.state == State::kInsert) return false;
  return m.pos >= static_cast<int>(m.rows.size());
}

void TRowSet::First() {
  MoveTo(0);
}

// Posts a pending edit or insert first, so Next can throw. The position stops at rows.size().
void TRowSet::Next() {
  if (!impl_->active) return;
  if (impl_->state != State::kBrowse) Post();
  if (impl_->pos < static_cast<int>(impl_->rows.size())) ++impl_->pos;
}

void TRowSet::MoveTo(int index) {
  Impl& m = *impl_;
  if (!m.active) return;
  if (m.state != State::kBrowse) Post();
  // Clamps into 0..rows.size(). With 5 rows, MoveTo(9) gives 5 (Eof) and MoveTo(-2) gives 0.
  m.pos = index < 0 ? 0 : std::min(index, static_cast<int>(m.rows.size()));
}

TRowSet::State TRowSet::EditState() const {
  return impl_->state;
}

void TRowSet::Edit() {
  Impl& m = *impl_;
  // Calling Edit while already editing or inserting does nothing, and the buffer is kept.
  if (!m.active || m.state != State::kBrowse) return;
  if (m.pos >= static_cast<int>(m.rows.size()))
    throw EngineError("Either BOF or EOF is True, or the current record has been deleted.");
  m.buffer = m.rows[static_cast<size_t>(m.pos)];
  m.modified.assign(m.buffer.size(), false);
  m.state = State::kEdit;
}

void TRowSet::Append() {
  Impl& m = *impl_;
  if (!m.active) throw EngineError("Operation is not allowed when the object is closed.");
  // A pending edit or insert is posted first. The new buffer starts with every field null.
  if (m.state != State::kBrowse) Post();
  m.buffer.assign(m.names.size(), DbValue());
  m.modified.assign(m.names.size(), false);
  m.state = State::kInsert;
}

// Nothing is written. An insert never reaches rows, and the position is unchanged.
void TRowSet::Cancel() {
  impl_->state = State::kBrowse;
  impl_->buffer.clear();
  impl_->modified.clear();
}

// What Post works out once per schema of the book: the base table, the
// column each field writes and the statement texts (by the set of fields a
// row assigns). The table and column objects belong to the engine's schema
// and stay valid while its generation does.
struct TRowSet::WritePlan {
  // The schema generation the plan was built for. A different generation makes PlanWrites rebuild
  // it.
  std::uint64_t generation = 0;
  const engine::TableInfo* table = nullptr;
  std::vector<const engine::ColumnInfo*> columns;  // per field; nullptr: computed or gone
  std::string target;
  std::string select;  // the read-back of a row; "" when no field has a base column
  // Field indices in the order their columns appear in select, used to place the read-back values.
  std::vector<size_t> read_back;
  // The key has one character per field, '1' for assigned. For example, "101" means fields 0 and 2
  // were assigned.
  std::unordered_map<std::string, std::string> inserts;  // assigned-field mask → statement
  std::unordered_map<std::string, std::string> updates;
};

TRowSet::WritePlan& TRowSet::PlanWrites(engine::Database& db) {
  Impl& m = *impl_;
  if (!m.plan) m.plan = std::make_unique<WritePlan>();
  WritePlan& plan = *m.plan;
  const std::uint64_t generation = db.SchemaGeneration();
  // The plan is reused only while the schema generation is unchanged. A rebuild starts from an
  // empty plan, so the cached statement texts go with it.
  if (plan.generation == generation && plan.table) return plan;
  plan = WritePlan();
  const engine::TableInfo* table = db.FindTable(m.base_table);
  if (!table) throw EngineError("The table '" + m.base_table + "' does not exist.");
  plan.table = table;
  plan.target = engine::QuoteName(table->schema) + "." + engine::QuoteName(table->name);
  std::string columns;
  for (size_t i = 0; i < m.names.size(); ++i) {
    // columns[i] is null for a computed field and for a column the table no longer has. Post
    // throws only if such a field was assigned.
    plan.columns.push_back(m.origins[i].empty() ? nullptr : table->FindColumn(m.origins[i]));
    if (m.origins[i].empty()) continue;
    // With origins "id", "" and "name", fields 0 and 2 are read back, and read_back is {0, 2}.
    columns += (plan.read_back.empty() ? "" : ", ") + engine::QuoteName(m.origins[i]);
    plan.read_back.push_back(i);
  }
  if (!plan.read_back.empty())
    plan.select = "SELECT " + columns + " FROM " + plan.target + " WHERE rowid = ?";
  plan.generation = generation;
  return plan;
}

void TRowSet::Post() {
  Impl& m = *impl_;
  if (!m.active || m.state == State::kBrowse) return;
  // Checked on every Post, even one that assigned nothing.
  if (!m.has_row_id)
    throw EngineError("The row set cannot be updated: it is not a select of one table.");
  engine::Database& db = m.Engine();
  WritePlan& plan = PlanWrites(db);

  // Converted values of the assigned columns, as every write converts them.
  std::vector<DbValue> assigned;
  // Every throw below happens before the state changes, so a failed Post leaves the edit or insert
  // and its buffer in place.
  std::string mask(m.names.size(), '0');
  for (size_t i = 0; i < m.names.size(); ++i) {
    if (!m.modified[i]) continue;
    if (m.origins[i].empty())
      throw EngineError("Field '" + m.names[i] + "' cannot be updated: it is computed.");
    const engine::ColumnInfo* col = plan.columns[i];
    if (!col) throw EngineError("Field '" + m.names[i] + "' does not exist.");
    std::string error;
    // Converts each assigned value to its column's type the way every write does. A value the
    // column cannot hold throws with the field's name.
    std::optional<DbValue> v = engine::ConvertForColumn(m.buffer[i], col->type, &error);
    if (!v) throw EngineError("Field '" + m.names[i] + "': " + error);
    assigned.push_back(std::move(*v));
    mask[i] = '1';
  }
  std::int64_t row_id = 0;
  if (m.state == State::kEdit) {
    row_id = m.row_ids[static_cast<size_t>(m.pos)];
    // An edit that assigned nothing sends no UPDATE, but the row is still read back below.
    if (!assigned.empty()) {
      auto it = plan.updates.find(mask);
      if (it == plan.updates.end()) {
        std::string sql = "UPDATE " + plan.target + " SET ";
        bool first = true;
        for (size_t i = 0; i < mask.size(); ++i) {
          if (mask[i] != '1') continue;
          // Placeholders follow the mask order, which is also the order of assigned. The rowid
          // binds last, so two assigned fields use 1 and 2 and the rowid uses 3.
          sql += (first ? "" : ", ") + engine::QuoteName(plan.columns[i]->name) + " = ?";
          first = false;
        }
        sql += " WHERE rowid = ?";
        it = plan.updates.emplace(mask, std::move(sql)).first;
      }
      engine::CachedStatement stmt = db.Cached(it->second);
      for (size_t i = 0; i < assigned.size(); ++i)
        Bind(stmt.get(), static_cast<int>(i + 1), assigned[i]);
      sqlite3_bind_int64(stmt.get(), static_cast<int>(assigned.size() + 1), row_id);
      if (sqlite3_step(stmt.get()) != SQLITE_DONE) throw EngineError(sqlite3_errmsg(db.Handle()));
    }
  } else {
    auto it = plan.inserts.find(mask);
    if (it == plan.inserts.end()) {
      std::string sql = "INSERT INTO " + plan.target;
      // An insert with no assigned field lets the table fill every column with its defaults.
      if (assigned.empty()) {
        sql += " DEFAULT VALUES";
      } else {
        std::string cols, marks;
        for (size_t i = 0; i < mask.size(); ++i) {
          if (mask[i] != '1') continue;
          cols += (marks.empty() ? "" : ", ") + engine::QuoteName(plan.columns[i]->name);
          marks += marks.empty() ? "?" : ", ?";
        }
        sql += " (" + cols + ") VALUES (" + marks + ")";
      }
      it = plan.inserts.emplace(mask, std::move(sql)).first;
    }
    engine::CachedStatement stmt = db.Cached(it->second);
    for (size_t i = 0; i < assigned.size(); ++i)
      Bind(stmt.get(), static_cast<int>(i + 1), assigned[i]);
    if (sqlite3_step(stmt.get()) != SQLITE_DONE) throw EngineError(sqlite3_errmsg(db.Handle()));
    // The new row's rowid, used for the read-back and kept in row_ids.
    row_id = sqlite3_last_insert_rowid(db.Handle());
  }

  // The row as stored (keys, defaults and converted values).
  std::vector<DbValue> row = m.buffer;
  if (!plan.read_back.empty()) {
    engine::CachedStatement stmt = db.Cached(plan.select);
    sqlite3_bind_int64(stmt.get(), 1, row_id);
    // If the read-back returns no row, the buffer values are kept as they are.
    if (sqlite3_step(stmt.get()) == SQLITE_ROW) {
      for (size_t k = 0; k < plan.read_back.size(); ++k)
        row[plan.read_back[k]] = ColumnValue(stmt.get(), static_cast<int>(k));
    }
  }
  if (m.state == State::kEdit) {
    m.rows[static_cast<size_t>(m.pos)] = std::move(row);
  } else {
    // An inserted row goes at the end, whatever order the statement asked for, and becomes
    // current.
    m.rows.push_back(std::move(row));
    m.row_ids.push_back(row_id);
    m.pos = static_cast<int>(m.rows.size()) - 1;
  }
  m.state = State::kBrowse;
  m.buffer.clear();
  m.modified.clear();
}

const std::string& TRowSet::ColumnName(int index) const {
  return impl_->names[static_cast<size_t>(index)];
}

TFieldKind TRowSet::ColumnKind(int index) const {
  return KindOf(impl_->types[static_cast<size_t>(index)]);
}

int TRowSet::ColumnSize(int index) const {
  const engine::JetType& t = impl_->types[static_cast<size_t>(index)];
  return t.kind == engine::JetKind::kText ? t.size : 0;
}

// In edit or insert state the buffer is read. Past the last row, a shared null is returned. index
// must lie in 0..FieldCount()-1.
const DbValue& TRowSet::CurrentValue(int index) const {
  static const DbValue kNull;
  const Impl& m = *impl_;
  if (m.state != State::kBrowse) return m.buffer[static_cast<size_t>(index)];
  if (m.pos >= static_cast<int>(m.rows.size())) return kNull;
  return m.rows[static_cast<size_t>(m.pos)][static_cast<size_t>(index)];
}

// The value is stored as given. Conversion and its errors wait for Post.
void TRowSet::SetCurrentValue(int index, const DbValue& value) {
  Impl& m = *impl_;
  if (m.state == State::kBrowse) throw EngineError("Dataset not in edit or insert mode.");
  m.buffer[static_cast<size_t>(index)] = value;
  m.modified[static_cast<size_t>(index)] = true;
}

// ---------------------------------------------------------------------------
// TField

const std::string& TField::FieldName() const {
  return owner_->ColumnName(index_);
}
TFieldKind TField::Kind() const {
  return owner_->ColumnKind(index_);
}
int TField::Size() const {
  return owner_->ColumnSize(index_);
}
bool TField::IsNull() const {
  return Value().IsNull();
}
const DbValue& TField::Value() const {
  return owner_->CurrentValue(index_);
}
void TField::SetValue(const DbValue& value) {
  owner_->SetCurrentValue(index_, value);
}

// A null value gives "". Numbers in Boolean fields give "True" or "False", in DateTime fields a
// date text, and in Currency fields a currency text when representable. Anything else gives text
// as stored, a decimal integer, or FloatText.
std::string TField::AsString() const {
  const DbValue& v = Value();
  if (v.IsNull()) return "";
  switch (Kind()) {
    case TFieldKind::kBoolean:
      if (v.IsNumber()) return v.NumberOrZero() != 0 ? "True" : "False";
      break;
    case TFieldKind::kDateTime:
      if (v.IsNumber()) return DateText(v.NumberOrZero());
      break;
    case TFieldKind::kCurrency:
      if (v.IsNumber()) {
        std::optional<Currency> c = Currency::FromDouble(v.NumberOrZero());
        if (c) return c->ToString();
      }
      break;
    default:
      break;
  }
  if (v.IsText()) return v.Text();
  if (v.IsInteger()) return std::to_string(v.Integer());
  return engine::FloatText(v.Float());
}

// A null value gives 0. Floats and numeric text are rounded with nearbyint, which under the
// default rounding mode sends 2.5 to 2. Values beyond 9.2e18 or not finite throw, which keeps the
// cast within the int64 range.
std::int64_t TField::AsInteger() const {
  const DbValue& v = Value();
  if (v.IsNull()) return 0;
  if (v.IsInteger()) return v.Integer();
  double d = 0;
  if (v.IsFloat()) {
    d = v.Float();
  } else {
    std::optional<double> parsed = engine::ParseNumberText(v.Text());
    if (!parsed) Mismatch(FieldName());
    d = *parsed;
  }
  if (!std::isfinite(d) || std::fabs(d) > 9.2e18) Mismatch(FieldName());
  return static_cast<std::int64_t>(std::nearbyint(d));
}

// Text is case-folded and compared with true/yes/false/no. Other text must be a number, and "0"
// gives false.
bool TField::AsBoolean() const {
  const DbValue& v = Value();
  if (v.IsNull()) return false;
  if (v.IsNumber()) return v.NumberOrZero() != 0;
  const std::string t = FoldCase(v.Text());
  if (t == "true" || t == "yes") return true;
  if (t == "false" || t == "no") return false;
  std::optional<double> d = engine::ParseNumberText(v.Text());
  if (!d) Mismatch(FieldName());
  return *d != 0;
}

// Text is tried as a number before a date. AsDateTime tries the other order, which matters for
// text both parsers accept.
double TField::AsFloat() const {
  const DbValue& v = Value();
  if (v.IsNull()) return 0;
  if (v.IsNumber()) return v.NumberOrZero();
  std::optional<double> d = engine::ParseNumberText(v.Text());
  if (!d) d = engine::ParseDateText(v.Text());
  if (!d) Mismatch(FieldName());
  return *d;
}

// Integers pass through double, so very large integers can lose digits before Currency sees them.
Currency TField::AsCurrency() const {
  const DbValue& v = Value();
  if (v.IsNull()) return Currency();
  std::optional<Currency> c;
  if (v.IsInteger()) {
    c = Currency::FromDouble(static_cast<double>(v.Integer()));
  } else if (v.IsFloat()) {
    c = Currency::FromDouble(v.Float());
  } else {
    c = Currency::Parse(v.Text());
  }
  if (!c) Mismatch(FieldName());
  return *c;
}

TDateTime TField::AsDateTime() const {
  const DbValue& v = Value();
  if (v.IsNull()) return 0;
  if (v.IsNumber()) return v.NumberOrZero();
  std::optional<double> d = engine::ParseDateText(v.Text());
  if (!d) d = engine::ParseNumberText(v.Text());
  if (!d) Mismatch(FieldName());
  return *d;
}

// ---------------------------------------------------------------------------
// TBaseQuery

TBaseQuery::TBaseQuery() : owns_data_set_(true), data_set_(new TRowSet()) {}

// The caller keeps ownership, so the row set must outlive this query.
TBaseQuery::TBaseQuery(TRowSet* data_set) : owns_data_set_(false), data_set_(data_set) {}

TBaseQuery::~TBaseQuery() {
  if (owns_data_set_) {
    data_set_->Close();
    delete data_set_;
  }
}

// connect_ is kept for AddColumn. The row set's SetConnection also closes any open rows.
void TBaseQuery::SetConnection(TDBConnect* connect) {
  connect_ = connect;
  data_set_->SetConnection(connect);
}

// Only EngineError is caught and reported. Any other exception propagates.
bool TBaseQuery::ExecSQL(const std::string& sql) {
  last_error_.clear();
  try {
    data_set_->Execute(sql);
  } catch (const EngineError& e) {
    last_error_ = e.what();
    TErrProcess::ReportDbError(e, sql);
    return false;
  }
  return true;
}

bool TBaseQuery::OpenSQL(const std::string& sql) {
  last_error_.clear();
  try {
    data_set_->Open(sql);
  } catch (const EngineError& e) {
    last_error_ = e.what();
    TErrProcess::ReportDbError(e, sql);
    return false;
  }
  return true;
}

void TBaseQuery::Close() {
  data_set_->Close();
}
bool TBaseQuery::Active() const {
  return data_set_->Active();
}
const std::string& TBaseQuery::SQL() const {
  return data_set_->CommandText();
}

// Returns nullptr when no row set is open, but throws for an unknown name on an open one.
TField* TBaseQuery::FieldByName(const std::string& name) {
  if (!data_set_->Active()) return nullptr;
  TField* field = data_set_->FindField(name);
  if (!field) throw EngineError("Item cannot be found in the collection: field '" + name + "'.");
  return field;
}

int TBaseQuery::FieldCount() const {
  return data_set_->FieldCount();
}
TField* TBaseQuery::Fields(int index) {
  return data_set_->Field(index);
}
void TBaseQuery::First() {
  data_set_->First();
}
void TBaseQuery::Next() {
  data_set_->Next();
}
bool TBaseQuery::Eof() const {
  return data_set_->Eof();
}
int TBaseQuery::RecordCount() const {
  return data_set_->RecordCount();
}
int TBaseQuery::RecNo() const {
  return data_set_->RecNo();
}

// Gives "" both on failure and when there are no rows. This reuses the query's own row set, so any
// open rows are replaced and then closed, even when AsString throws.
std::string TBaseQuery::LookupString(const std::string& sql, const std::string& field) {
  if (!OpenSQL(sql)) return "";
  std::string result;
  try {
    if (RecordCount() > 0) result = FieldByName(field)->AsString();
  } catch (...) {
    Close();
    throw;
  }
  Close();
  return result;
}

bool TBaseQuery::HasRows(const std::string& sql) {
  if (!OpenSQL(sql)) return false;
  const int count = RecordCount();
  Close();
  return count > 0;
}

void TBaseQuery::Edit() {
  data_set_->Edit();
}
void TBaseQuery::Append() {
  data_set_->Append();
}
void TBaseQuery::Post() {
  data_set_->Post();
}
void TBaseQuery::Cancel() {
  data_set_->Cancel();
}

bool TBaseQuery::Locate(const std::string& key_fields, const std::vector<DbValue>& key_values,
                        TLocateOptions options) {
  if (!data_set_->Active()) return false;
  std::vector<int> columns;
  size_t start = 0;
  // The <= bound reads the piece after the last ';', or the whole string when there is none. start
  // then passes the size and ends the loop. "Code; Name" gives Code and Name, and empty pieces are
  // skipped.
  while (start <= key_fields.size()) {
    size_t end = key_fields.find(';', start);
    if (end == std::string::npos) end = key_fields.size();
    std::string name = key_fields.substr(start, end - start);
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    start = end + 1;
    if (name.empty()) continue;
    // An unknown name throws here instead of returning false.
    TField* field = FieldByName(name);
    int index = -1;
    for (int i = 0; i < FieldCount(); ++i) {
      if (Fields(i) == field) index = i;
    }
    columns.push_back(index);
  }
  // The count of names must equal the count of key values, or nothing is searched.
  if (columns.empty() || columns.size() != key_values.size()) return false;

  auto matches = [&](const DbValue& value, const DbValue& key) {
    if (key.IsNull() || value.IsNull()) return key.IsNull() && value.IsNull();
    // When either side is a number, the other is parsed as a number, so text "12.0" matches key
    // 12. Text that does not parse never matches.
    if (value.IsNumber() || key.IsNumber()) {
      std::optional<double> a = value.IsNumber() ? std::optional<double>(value.NumberOrZero())
                                                 : engine::ParseNumberText(value.Text());
      std::optional<double> b = key.IsNumber() ? std::optional<double>(key.NumberOrZero())
                                               : engine::ParseNumberText(key.Text());
      return a && b && *a == *b;
    }
    std::string a = value.Text(), b = key.Text();
    if (options.case_insensitive) {
      a = FoldCase(a);
      b = FoldCase(b);
    }
    // With partial_key, the value only has to begin with the key.
    return options.partial_key ? a.compare(0, b.size(), b) == 0 : a == b;
  };

  const int saved = data_set_->RecNo();
  for (int row = 0; row < RecordCount(); ++row) {
    // MoveTo posts a pending edit before the first row is checked.
    data_set_->MoveTo(row);
    bool all = true;
    for (size_t k = 0; k < columns.size() && all; ++k)
      all = matches(data_set_->CurrentValue(columns[k]), key_values[k]);
    // On a match the set stays on the matching row. Otherwise the earlier position is restored.
    if (all) return true;
  }
  data_set_->MoveTo(saved);
  return false;
}

void TBaseQuery::AlterColumn(const std::string& table, const std::string& column,
                             const std::string& type) {
  // The table name goes in as written and the column inside brackets. The result of ExecSQL is
  // dropped, so a failure shows only in last_error_.
  ExecSQL("ALTER TABLE " + table + " ALTER COLUMN [" + column + "] " + type);
}

void TBaseQuery::AddColumn(const std::string& table, const std::string& column,
                           const std::string& type) {
  // A type beginning with "string" in any case becomes a text column. The size is taken after '|'
  // and defaults to 50, so "String|80" gives 80 and "string|8x" gives 50.
  if (FoldCase(type).rfind("string", 0) == 0) {
    int size = 50;
    const size_t bar = type.find('|');
    if (bar != std::string::npos) {
      const std::string digits = type.substr(bar + 1);
      char* end = nullptr;
      const long n = std::strtol(digits.c_str(), &end, 10);
      if (!digits.empty() && end && *end == '\0') size = static_cast<int>(n);
    }
    // Needs a connection from SetConnection. The other path goes through ExecSQL instead.
    if (!connect_) throw EngineError("Operation is not allowed when the object is closed.");
    AddTextColumn(*connect_, table, column, size);
    return;
  }
  ExecSQL("ALTER TABLE " + table + " ADD COLUMN [" + column + "] " + type);
}

TLfQuery::TLfQuery() {
  // Starts on whatever CurrentConnectionValue returns when the query is built.
  SetConnection(CurrentConnectionValue());
}

void MustOpenSQL(TBaseQuery& query, const std::string& sql) {
  // Turns OpenSQL's false into an exception that carries the statement text.
  if (!query.OpenSQL(sql)) throw EngineError("statement failed: " + sql);
}

}  // namespace quillo
