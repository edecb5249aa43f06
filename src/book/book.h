#pragma once

#include <string>

#include "book/db_connect.h"
#include "platform/bc_object.h"

namespace quillo {

// Name of the public database in the desktop program's data folder.
inline constexpr const char* kPublicDatabaseName = "lflink.mdb";

// One desktop book over a connection: opening links the public tables,
// compacts and upgrades older books, refreshes the security prices, prepares
// the ledger's companions and keeps a temporary copy "~$<name>" beside the
// book, from which a damaged book can be restored when the person agrees.
class TBook : public TbcObject {
 public:
  // `connect` is not owned; it must outlive the book.
  explicit TBook(TDBConnect* connect);
  ~TBook() override;
  TBook(const TBook&) = delete;
  TBook& operator=(const TBook&) = delete;

  // 0 when the book is open and ready; -1 when it is not (the person has been
  // told why).
  int OpenBook(const std::string& path);
  // Whether a book that fails to open may be restored from its temporary
  // copy after asking (the default). Without it the open ends on the "cannot
  // open" message and the temporary copy stays as it is.
  void SetOfferRestore(bool offer) { offer_restore_ = offer; }

  // Closes the connection and releases the companions; the book path, the
  // temporary path and the temporary copy stay.
  void CloseBook();

  const std::string& Version() const { return version_; }
  // Sets the version field (the upgrade steps, after storing it in the book).
  void SetVersionField(const std::string& version) { version_ = version; }
  // The connection exists and is open.
  bool IsOpen() const;
  // Raises std::runtime_error "你必须首先打开一个账薄！" when the book is not open.
  void CheckOpen() const;

  const std::string& BookPath() const { return book_path_; }
  const std::string& TempPath() const { return temp_path_; }
  TDBConnect* Connection() const { return connect_; }
  // The variable that holds the book's connection (what CurrentConnection
  // designates while the book is open).
  TDBConnect** ConnectionVariable() { return &connect_; }

  // Compacts the book file `path` in place; when `copy_path` is not empty and
  // compaction succeeded, copies the result there. False when compaction is
  // not available or `path` is a temporary copy (the "E_01304" box).
  // Engine errors propagate after the clean-up.
  bool CompactBook(const std::string& path, const std::string& copy_path);
  // Replaces the book's links by links to the three public tables. 0, or -2
  // when the public database is read-only (the connection is then closed).
  // Raises std::runtime_error when the book or the public database is missing.
  int SetLinkDB();
  // Copies the book to its temporary copy; true when the copy is complete.
  bool CreateTempBook();
  // Deletes the temporary copy; true when it is gone.
  bool DeleteTempBook();

  // The book's folder, "~$" and the book's file name without its last
  // extension. An empty `path` means the current book path.
  std::string TempBookName(const std::string& path = "") const;
  // The backup folder with a trailing delimiter, the file name of `path`
  // without a leading "~$" and without its last extension, "_", today as
  // "yyyy-mm-dd", and ".lf4k".
  std::string BackupFileName(const std::string& path) const;
  // The trimmed SysValue of TBSystem row 0 of the open connection.
  static std::string ReadVersion(TDBConnect* connect);

 private:
  void SetBookPath(const std::string& path);
  int TryOpen(const std::string& path);
  // `cause`: what made the open fail, shown as the detail of a message box.
  int Recover(const std::string& path, const std::string& cause);
  void RefreshPrices();
  void EnsureDefaultBudget();
  void Disconnect();
  void Reconnect();

  std::string temp_path_;
  std::string book_path_;
  std::string version_;
  TDBConnect* connect_;
  bool offer_restore_ = true;
};

}  // namespace quillo
