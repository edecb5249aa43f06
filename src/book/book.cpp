/*
 * Opens a desktop book through a connection that the book does not own. It first refuses a book
 * that cannot be written and checks that the file is a book before anything writes to it. It then
 * links the public tables, compacts books below version number 45000, upgrades, refreshes prices
 * and ensures a default budget, and finally makes the "~$" temporary copy. When the open throws,
 * Recover may replace the book with that copy, after asking, and open again. While open, the
 * book's connection variable is registered as CurrentConnection, and BookCompanions hears of each
 * open, prepare, close and release.
 */
#include "book/book.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "book/book_access.h"
#include "book/book_files.h"
#include "book/book_hooks.h"
#include "book/book_upgrade.h"
#include "book/book_version.h"
#include "book/change_counter.h"
#include "book/lf_query.h"
#include "book/settings.h"
#include "book/system_rows.h"
#include "platform/case_fold.h"
#include "platform/date_time.h"
#include "platform/format.h"
#include "platform/messages.h"
#include "platform/path_helpers.h"
#include "platform/paths.h"
#include "platform/text_helpers.h"

namespace quillo {
namespace {

// Asked by Recover before the temporary copy replaces the book; a "no" ends the open with -1 and
// leaves both files as they are.
constexpr const char* kRestoreQuestion =
    "由于掉电或磁盘操作问题，您的账簿已经损坏，系统为您保留了上次使用之前的备份数据。\r\n"
    "您可以立即恢复上次使用之前的数据，但恢复后上次使用时所做的数据输入将丢失，"
    "如果您想找回上次所做的数据修改，此刻请不要选择恢复数据，然后联系技术支持争取修复坏账簿。\r\n"
    "您现在要立即恢复数据吗？";
// Shown with the failure cause as its detail when no restore is offered, or when replacing the
// book from the copy fails.
constexpr const char* kCannotOpen =
    "   账簿无法打开，请检查[新建账簿]是否可用；如可用，请联系技术支持修复账簿，不可用，"
    "请安装环境支持再试。";

// The price refresh: every security and open-end fund keeps exactly the rows
// of its latest date in the public price table.
constexpr const char* kDeleteSecurityPrices =
    "delete * from TBStdprice where objectid in(select transobjid from TBStdTransObject where "
    "objecttypeid in (3,4))";
// The inner query finds each code's latest pricedate; the join to TBSecurities by secucode means a
// code missing there gets no row.
constexpr const char* kInsertSecurityPrices =
    "insert into TbStdprice(pricedate,objectid,messurequant,messureobjectid,objectquant)SELECT "
    "a.pricedate, c.transobjid, a.price, a.currtype, a.objectquant FROM tbsecuprice AS a, (SELECT "
    " secucode ,max(pricedate) as pricedate1 FROM tbsecuprice where objtype=3 group by secucode) "
    "AS b, TBSecurities AS c WHERE  a.objtype=3 and a.secucode=b.secucode and "
    "a.secucode=c.secucode and a.pricedate=b.pricedate1 ORDER BY a.secucode";
constexpr const char* kInsertFundPrices =
    "insert into TbStdprice(pricedate,objectid,messurequant,messureobjectid,objectquant)SELECT "
    "a.pricedate, c.transobjid, a.price, a.currtype, a.objectquant FROM tbsecuprice AS a, (SELECT "
    " secucode ,max(pricedate) as pricedate1 FROM tbsecuprice where objtype=4 group by secucode) "
    "AS b, TBOpenFund AS c WHERE a.objtype=4 and a.secucode=b.secucode and a.secucode=c.code and "
    "a.pricedate=b.pricedate1 ORDER BY a.secucode";

// Settings may be null; callers that need the data folder or the default book get a runtime_error
// here instead.
TSettings& RequireSettings() {
  TSettings* settings = Settings();
  if (settings == nullptr) throw std::runtime_error("没有设置对象：无法确定数据目录！");
  return *settings;
}

void CheckFileExists(const std::string& path) {
  if (!FileExists(path)) throw std::runtime_error("指定的文件 " + path + " 不存在！");
}

// The file's read-only attribute: no write permission for anyone. (The
// permission test of the process itself would let root write anywhere.)
bool ReadOnlyFile(const std::string& path) {
  // A stat failure, such as a missing file, counts as not read-only; SetLinkDB checks existence
  // before asking.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Replaces `target` with a copy of `source` so that `target` is either the
// old file or the complete copy, never a part of it. A replaced file keeps
// its mode.
bool CopyFileReplacing(const std::string& source, const std::string& target) {
  namespace fs = std::filesystem;
  std::error_code error;
  // The scratch file sits beside the target, so the rename at the end stays within one folder.
  const std::string scratch = target + ".~copy";
  // Clears a scratch file left by an earlier failed copy; its error is ignored.
  fs::remove(scratch, error);
  if (!fs::copy_file(source, scratch, fs::copy_options::overwrite_existing, error)) {
    fs::remove(scratch, error);
    return false;
  }
  // The mode is copied only when the target exists; & 07777 keeps the permission and special bits
  // and drops the file type.
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && ::chmod(scratch.c_str(), old.st_mode & 07777) != 0) {
    fs::remove(scratch, error);
    return false;
  }
  // The rename replaces the target in one step; on failure the target is untouched and the scratch
  // file goes.
  fs::rename(scratch, target, error);
  if (error) {
    fs::remove(scratch, error);
    return false;
  }
  return true;
}

// True only when the remove reported no error and the file is gone afterwards; a file that never
// existed gives true.
bool DeleteFileIfExists(const std::string& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
  return !error && !FileExists(path);
}

// The file name without its last extension.
std::string WithoutExtension(const std::string& name) {
  // For example, "book.v2.mdb" gives "book.v2", and "book" stays "book".
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string DateText(const CalendarDateTime& date) {
  // Zero-padded: a four-digit year, then a two-digit month and day, joined by hyphens.
  return Format("%.4d-%.2d-%.2d", {date.year, date.month, date.day});
}

CalendarDateTime Today() {
  // A Now that cannot be decoded gives a default CalendarDateTime.
  return DecodeDateTime(Now()).value_or(CalendarDateTime{});
}

}  // namespace

TBook::TBook(TDBConnect* connect) : connect_(connect) {}

// CurrentConnection is cleared only while it still points at this book's variable, so a
// registration made by another book survives.
TBook::~TBook() {
  if (IsOpen()) CloseBook();
  if (BookCompanions() != nullptr) BookCompanions()->Released(*this);
  if (CurrentConnection() == &connect_) CurrentConnection() = nullptr;
}

bool TBook::IsOpen() const {
  return connect_ != nullptr && connect_->Connected();
}

void TBook::CheckOpen() const {
  if (!IsOpen()) throw std::runtime_error("你必须首先打开一个账薄！");
}

void TBook::SetBookPath(const std::string& path) {
  book_path_ = path;
  temp_path_ = TempBookName(path);
}

// For ".../home.mdb" this gives the folder with its trailing delimiter, then "~$home"; a path with
// no folder gives just "~$home". The copy has no extension.
std::string TBook::TempBookName(const std::string& path) const {
  const std::string book = path.empty() ? book_path_ : path;
  const std::string dir = ExtractFileDir(book);
  const std::string name = WithoutExtension(ExtractFileName(book));
  return (dir.empty() ? std::string() : IncludeTrailingBackslash(dir)) + "~$" + name;
}

std::string TBook::BackupFileName(const std::string& path) const {
  std::string name = ExtractFileName(path);
  // Dropping the "~$" names a backup of the temporary copy after the book itself. Without settings
  // the backup folder is empty.
  if (name.rfind("~$", 0) == 0) name.erase(0, 2);
  const std::string backup = Settings() != nullptr ? Settings()->BackupPath() : std::string();
  return IncludeTrailingBackslash(backup) + WithoutExtension(name) + "_" + DateText(Today()) +
         ".lf4k";
}

std::string TBook::ReadVersion(TDBConnect* connect) {
  TBaseQuery query;
  query.SetConnection(connect);
  return TrimBlanks(
      query.LookupString(Format("select * from TBSystem where ID=%d", {0}), "SysValue"));
}

int TBook::OpenBook(const std::string& path) {
  if (IsOpen()) CloseBook();
  // Reset to 1 on each open; each Reconnect adds one.
  ChangeCounter() = 1;
  // Set before the checks so that temp_path_ names this book's copy; every failure path clears
  // book_path_.
  SetBookPath(path);
  // A book that cannot be written is not damaged: it gets a message that says
  // why, and no recovery touches it.
  const std::string obstacle = BookWriteObstacle(path);
  if (!obstacle.empty()) {
    book_path_.clear();
    ShowMsg(obstacle, "", 48);
    return -1;
  }
  // Any std::exception from TryOpen goes to Recover, including one thrown after connecting
  // (linking, upgrade, price refresh). A -1 returned by TryOpen does not.
  try {
    return TryOpen(path);
  } catch (const std::exception& error) {
    return Recover(path, error.what());
  }
}

int TBook::TryOpen(const std::string& path) {
  if (connect_ == nullptr) throw std::runtime_error("没有数据库连接！");
  connect_->SetDatabase(path);
  connect_->Open();
  // Nothing may write to a file before it is known to be a book.
  {
    std::vector<std::string> tables;
    // Closing before the throw lets Recover see an unconnected book.
    if (!TableExists(connect_, "TBSystem", &tables)) {
      connect_->Close();
      throw std::runtime_error("文件 " + path + " 不是账簿。");
    }
  }
  // Registered before the companions and the version read, so code they run finds this book's
  // connection.
  CurrentConnection() = &connect_;
  if (BookCompanions() != nullptr) BookCompanions()->Opened(*this);
  version_ = ReadVersion(connect_);

  // On -2 the open ends without Recover, and the connection stays closed as SetLinkDB left it.
  if (SetLinkDB() == -2) {
    ShowErrorMsg("无法打开公共数据库：lflink.mdb 具有只读属性！", "E_01302", "", 16);
    return -1;
  }
  book_path_ = path;
  // The book is the open one, so CompactBook disconnects and reconnects around the compaction; the
  // empty copy path means no copy.
  if (BookVersionNumber(version_) < 45000) CompactBook(book_path_, "");
  RunBookUpgrade(*this);
  // The default book is recorded only after the upgrade has run.
  RequireSettings().SetDefaultDB(book_path_);

  RefreshPrices();
  if (BookCompanions() != nullptr) BookCompanions()->Prepared(*this);
  EnsureDefaultBudget();
  // The copy is taken last, from the upgraded and refreshed book; its result is ignored.
  CreateTempBook();
  return 0;
}

int TBook::Recover(const std::string& path, const std::string& cause) {
  SetBookPath(path);
  // A book that failed half-way through its open is not left connected.
  if (IsOpen()) CloseBook();
  if (!offer_restore_ || !FileExists(temp_path_)) {
    book_path_.clear();
    ShowMsgWithDetail(kCannotOpen, cause, "", 48);
    return -1;
  }
  if (!AskYesNo(kRestoreQuestion)) {
    book_path_.clear();
    return -1;
  }
  // Any backup named after the temporary copy and today is deleted first; the result is ignored.
  const std::string backup = BackupFileName(temp_path_);
  if (FileExists(backup)) DeleteFileIfExists(backup);
  // Only a complete copy replaces the book, and the temporary copy goes only
  // after it: a failed restore keeps the one good copy.
  if (!CopyFileReplacing(temp_path_, path)) {
    book_path_.clear();
    ShowMsgWithDetail(kCannotOpen, "不能用临时副本 " + temp_path_ + " 替换账簿。", "", 48);
    return -1;
  }
  // The copy goes only after it has replaced the book. If the second open fails as well, Recover
  // finds no copy and ends on the "cannot open" message, so no second restore is offered.
  DeleteTempBook();
  return OpenBook(path);
}

// The delete runs first, so each type 3 or 4 object ends with only its latest-date rows.
void TBook::RefreshPrices() {
  TBaseQuery query;
  query.SetConnection(connect_);
  query.ExecSQL(kDeleteSecurityPrices);
  query.ExecSQL(kInsertSecurityPrices);
  query.ExecSQL(kInsertFundPrices);
}

void TBook::EnsureDefaultBudget() {
  TBaseQuery query;
  query.SetConnection(connect_);
  if (ReadDefaultBudgetID(query) >= 1) return;
  // A budget is created only when the table is empty: with budgets but no default, the default
  // stays unset.
  if (!query.OpenSQL("Select Count(*) as A from TBBudget")) return;
  const std::int64_t count = query.FieldByName("a")->AsInteger();
  query.Close();
  if (count != 0) return;
  const int currency = ReadBaseCurrency(query).trans_obj_id;
  // Without a base currency the default is recorded as 0 and no budget is made.
  if (currency <= 0) {
    WriteDefaultBudgetID(query, 0);
    return;
  }
  const CalendarDateTime today = Today();
  CalendarDateTime year_later = today;
  year_later.year += 1;
  // Day 29 of month 2 in a leap year is invalid a year later, so it becomes day 28.
  if (!ValidDateTime(year_later)) year_later.day -= 1;  // 29 February
  const std::string name = SubStrGbk(TrimBlanks("我的预算"), 1, 50);
  const std::string description = SubStrGbk("收支预算", 1, 50);
  const bool inserted = query.ExecSQL(
      Format("insert into TBBudget (Name,Description,CurrTypeID,BeginDate,EndDate,BudgetWay) "
             "values(\"%s\",\"%s\",%d,#%s#,#%s#,%d)",
             {DoubleQuotes(name), DoubleQuotes(description), currency, DateText(today),
              DateText(year_later), 1}));
  // A failed insert must not adopt the key of another budget.
  if (!inserted) return;
  // The highest ID is taken as the new budget's key; text that is not a number gives 0.
  const std::string key =
      query.LookupString(Format("select Max(ID) as MaxID from %s", {"TBBudget"}), "MaxID");
  WriteDefaultBudgetID(query, ParseWholeNumber(key).value_or(0));
}

void TBook::CloseBook() {
  // CurrentConnection stays set to this book's variable; only the destructor clears it.
  Disconnect();
  if (BookCompanions() != nullptr) BookCompanions()->Closed(*this);
}

void TBook::Disconnect() {
  if (connect_ != nullptr) connect_->Close();
}

void TBook::Reconnect() {
  if (connect_ == nullptr) return;
  // Reopens only a closed connection whose file still exists. For example, the counter is 1 after
  // OpenBook and 2 after one compaction of the open book.
  if (!connect_->Connected() && FileExists(connect_->DatabaseName())) {
    connect_->Open();
    ChangeCounter() += 1;
  }
}

int TBook::SetLinkDB() {
  const bool was_open = IsOpen();
  // The book's own connection stays closed while a separate catalogue connection rewrites the
  // links; it reopens afterwards, except on the -2 return.
  if (was_open) connect_->Close();
  // DataDir is joined to the file name with no delimiter added.
  const std::string public_path = RequireSettings().DataDir() + kPublicDatabaseName;
  CheckFileExists(book_path_);
  CheckFileExists(public_path);
  if (ReadOnlyFile(public_path)) return -2;
  {
    TDBConnect catalogue;
    catalogue.OpenConnectionString(BuildConnectionString(book_path_, true));
    LinkPublicTables(catalogue, public_path);
    catalogue.Close();
  }
  if (was_open) connect_->Open();
  return 0;
}

bool TBook::CompactBook(const std::string& path, const std::string& copy_path) {
  if (Settings() == nullptr || !Settings()->JROAvailable()) return false;
  // A "~$" anywhere in the path refuses it.
  if (path.find("~$") != std::string::npos) {
    ShowErrorMsg("错误：不能压缩临时文件！", "E_01304", "", 16);
    return false;
  }
  const std::string book = TrimBlanks(path);
  const std::string copy = TrimBlanks(copy_path);
  bool reconnect = false;
  // Compared with SameText; only the open book's own file needs disconnecting.
  if (SameText(book, book_path_) && IsOpen()) {
    Disconnect();
    reconnect = true;
  }
  bool result = false;
  try {
    TDBConnect separate;
    separate.SetDatabase(book);
    separate.Open();
    {
      TBaseQuery query;
      query.SetConnection(&separate);
      const std::string statement = Format("select * from TBSystem where ID=%d", {0});
      // NameValue is used when it contains "4."; otherwise SysValue is used. Either must parse as
      // a Currency, or the open fails with a runtime_error.
      std::string version = query.LookupString(statement, "NameValue");
      if (version.find("4.") == std::string::npos) {
        version = query.LookupString(statement, "SysValue");
      }
      const auto number = Currency::Parse(TrimBlanks(version));
      if (!number)
        throw std::runtime_error("'" + version + "' is not a valid floating point value");
      // The query is detached so that it holds nothing on the connection during compaction.
      query.SetConnection(nullptr);
      result = separate.Compact(*number);
    }
    // The copy is made only after a successful compaction.
    if (result && !copy.empty()) result = CopyFileReplacing(book, copy);
  } catch (...) {
    if (reconnect) Reconnect();
    throw;
  }
  if (reconnect) Reconnect();
  return result;
}

bool TBook::CreateTempBook() {
  temp_path_ = TempBookName(book_path_);
  // A stale copy is deleted first; its result is ignored.
  if (FileExists(temp_path_)) DeleteFileIfExists(temp_path_);
  return CopyFileReplacing(book_path_, temp_path_);
}

bool TBook::DeleteTempBook() {
  // True when no copy exists.
  if (FileExists(temp_path_)) return DeleteFileIfExists(temp_path_);
  return true;
}

}  // namespace quillo
