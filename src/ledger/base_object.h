#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "book/lf_query.h"
#include "platform/bc_object.h"

namespace quillo {

// The base of the persistent ledger objects. An object owns a query on the
// current book connection, fills itself from the book by key (Load), writes
// itself back (Save), removes itself with its dependent rows (Delete) and is
// reset to a new, empty object by Clear, so one object serves many rows.
//
// Load, Save and Delete are decided here once for every ledger class:
//  - an engine error inside them is caught and makes them return false;
//  - Save and Delete are all or nothing: they run inside a savepoint of the
//    book connection, and a false result or an error rolls back every
//    statement they ran (and gives the object its old ID back);
//  - a successful Save or Delete adds 1 to ChangeCounter.
// A class supplies the rows through LoadRow, SaveRows and DeleteRows, and
// inserts a new row through InsertRow, which never adopts another row's key.
class TBaseObject : public TbcObject {
 public:
  TBaseObject();
  ~TBaseObject() override;
  TBaseObject(const TBaseObject&) = delete;
  TBaseObject& operator=(const TBaseObject&) = delete;

  // Reads the row with key `id` and its satellite rows into a cleared
  // object (ClearForLoad); true on success, false when the row is missing or
  // reading failed. Sets Loaded on success; on failure the object is cleared
  // again and Loaded is false.
  bool Load(int id);
  // ID 0: inserts the row and takes its new key; otherwise updates the row by
  // key; then writes the satellite rows. True on success.
  bool Save();
  // Deletes the row and its dependent rows; true on success. The fields stay
  // as they were.
  bool Delete();
  // A new, empty object: ID 0. Classes reset their own fields too.
  virtual void Clear();

  int ID = 0;
  bool Loaded = false;

 protected:
  // What a class reads and writes. The base class has no row: loading one is
  // a programming error (reported, false), saving writes nothing (true) and
  // deleting deletes nothing (false).
  virtual bool LoadRow(int id);
  virtual bool SaveRows();
  virtual bool DeleteRows();
  // What Load resets before it reads and after it fails: Clear, unless a
  // class's Clear keeps a field that a loaded row sets.
  virtual void ClearForLoad() { Clear(); }

  TLfQuery& Query() { return *query_; }
  bool OwnsQuery() const { return ownsQuery_; }

  // Runs `insert_sql` and reads the new row's key with `max_key_sql` (a
  // "select Max(...) as <field>" statement) from column `key_field`. Nothing
  // when the insert failed or no new key above the table's previous largest
  // appeared: the caller must then fail, never take another row's key.
  std::optional<int> InsertRow(const std::string& insert_sql, const std::string& max_key_sql,
                               const std::string& key_field);

  // Runs `body` inside a savepoint of the object's connection: kept when it
  // returns true, rolled back when it returns false or raises (an engine
  // error is caught and gives false). Nested calls nest savepoints.
  bool Atomically(const std::function<bool()>& body);

 private:
  bool ownsQuery_ = true;
  std::unique_ptr<TLfQuery> query_;
};

}  // namespace quillo
