/*
 * Moves a handheld ledger file into the open book's Syn* staging tables and back out. LoadFromFile
 * reads the file, decodes it with ReadHandheldRecords and checks every record with CheckStageable.
 * Only then does it stage all seven sections under one savepoint and set the global last-ID
 * counters from the header. SaveToFile goes the other way: it copies header_, stamps the sync time
 * and counters into the copy, reads the staging tables back with ReadStaging and writes the bytes
 * atomically. I/O and file-kind problems return -1 or -2 with last_error_ set; bad record data and
 * engine failures throw EHandheldFileError.
 */
#include "handheld/pda_data_file.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unordered_set>

#include "book/db_connect.h"
#include "book/engine_error.h"
#include "book/lf_query.h"
#include "handheld/handheld_error.h"
#include "handheld/handheld_file.h"
#include "handheld/last_ids.h"
#include "platform/code_page.h"
#include "platform/currency.h"
#include "platform/file_io.h"
#include "platform/ui_host.h"

namespace quillo {
namespace {

constexpr const char* kImportSavepoint = "PDAImport";

// Labels follow the Section order and are indexed by SectionIndex.
const char* SectionLabel(Section s) {
  static constexpr const char* kLabels[] = {"利率", "收支分类", "证券价格", "股票费率",
                                            "账户", "交易",     "计划"};
  return kLabels[SectionIndex(s)];
}

// index is 0-based and shown 1-based, so the first record appears as number 1.
[[noreturn]] void RecordError(Section s, std::size_t index, const std::string& what) {
  throw EHandheldFileError("PDA数据文件中第" + std::to_string(index + 1) + "条" + SectionLabel(s) +
                           "记录" + what);
}

// --- Checks before anything is staged ---------------------------------------

void CheckShort(Section s, std::size_t i, const char* field, std::uint16_t value) {
  // The staging tables refuse 16-bit values above 32767. For example, a Type of 40000 is reported
  // here, before any table is touched.
  if (value > 32767) {
    RecordError(s, i, std::string("的") + field + "值" + std::to_string(value) + "超出范围");
  }
}

void CheckMoney(Section s, std::size_t i, const char* field, double value) {
  // SetMoney later dereferences FromDouble without a check, so every amount that is staged must
  // pass here first.
  if (!Currency::FromDouble(value)) RecordError(s, i, std::string("的") + field + "金额无效");
}

template <typename Record>
void CheckUniqueIds(Section s, const std::vector<Record>& records) {
  // Reports the second record that has a given ID, at that record's own index. Prices and stock
  // rates have no ID and are not checked.
  std::unordered_set<std::int32_t> seen;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!seen.insert(records[i].id).second) {
      RecordError(s, i, "的编号" + std::to_string(records[i].id) + "重复");
    }
  }
}

// Everything the staging tables would refuse, found before any of them is
// touched: 16-bit values above 32767, amounts a money column cannot hold and
// a second record with the same key.
void CheckStageable(const HandheldRecords& r) {
  for (std::size_t i = 0; i < r.rates.size(); ++i) {
    CheckMoney(Section::kRates, i, "Rate", r.rates[i].rate);
  }
  CheckUniqueIds(Section::kRates, r.rates);
  for (std::size_t i = 0; i < r.categories.size(); ++i) {
    // Categories are checked by their derived word ID, the value staged in IDw, not by the full
    // ID.
    CheckShort(Section::kCategories, i, "IDw", CategoryWordId(r.categories[i].id));
    CheckShort(Section::kCategories, i, "Type", r.categories[i].type);
  }
  CheckUniqueIds(Section::kCategories, r.categories);
  for (std::size_t i = 0; i < r.prices.size(); ++i) {
    CheckMoney(Section::kPrices, i, "Price", r.prices[i].price);
  }
  for (std::size_t i = 0; i < r.stockRates.size(); ++i) {
    const auto& x = r.stockRates[i];
    for (double v : {x.cRate, x.sRate, x.nRate, x.aRate, x.append}) {
      CheckMoney(Section::kStockRates, i, "费率", v);
    }
  }
  for (std::size_t i = 0; i < r.accounts.size(); ++i) {
    CheckShort(Section::kAccounts, i, "Type", r.accounts[i].type);
    CheckMoney(Section::kAccounts, i, "Balance", r.accounts[i].balance);
  }
  CheckUniqueIds(Section::kAccounts, r.accounts);
  for (std::size_t i = 0; i < r.transactions.size(); ++i) {
    const auto& t = r.transactions[i];
    CheckShort(Section::kTransactions, i, "pType", t.pType);
    CheckShort(Section::kTransactions, i, "tType", t.tType);
    for (double v : {t.sum1, t.sum2, t.price, t.commission, t.fee, t.profit}) {
      CheckMoney(Section::kTransactions, i, "", v);
    }
  }
  CheckUniqueIds(Section::kTransactions, r.transactions);
  CheckUniqueIds(Section::kSchedules, r.schedules);
}

// --- Staging ----------------------------------------------------------------

// The longest prefix of `utf8` with at most `chars` characters.
std::string CutToChars(const std::string& utf8, std::size_t chars) {
  // Counts lead bytes only (bytes not of the form 10xxxxxx) and stops at the lead byte of
  // character number chars + 1. Example: "aéb" with chars 2 is bytes 61 C3 A9 62. After C3, n is
  // 2; A9 is skipped; at 62, n++ == 2 holds, so pos is 3 and the result is "aé". Text of no more
  // than chars characters comes back whole.
  std::size_t pos = 0;
  for (std::size_t n = 0; pos < utf8.size(); ++pos) {
    if ((static_cast<unsigned char>(utf8[pos]) & 0xC0) != 0x80 && n++ == chars) break;
  }
  return utf8.substr(0, pos);
}

// The fields of an open row set, looked up once by name and used for every
// row (a field object lives as long as its row set stays open).
class Columns {
 public:
  // Looks up each name once, in the given order, so operator[] indexes match the names list passed
  // to StageSection or ReadSection.
  Columns(TLfQuery& q, std::initializer_list<const char*> names) {
    for (const char* name : names) fields_.push_back(q.FieldByName(name));
  }
  TField& operator[](std::size_t i) const { return *fields_[i]; }

 private:
  std::vector<TField*> fields_;
};

// Text longer than its column is cut to the column, never refused.
void SetText(TField& f, const std::string& text) {
  // Size() is treated as the column's width in characters. A size of 0 or less writes the text
  // whole.
  const int size = f.Size();
  f.SetAsString(size > 0 ? CutToChars(text, static_cast<std::size_t>(size)) : text);
}

void SetMoney(TField& f, double value) {
  // CheckStageable has already accepted value, so the optional is not empty here.
  f.SetAsCurrency(*Currency::FromDouble(value));
}

// The date-time without its milliseconds (the time of day kept).
TDateTime WithoutMilliseconds(TDateTime value) {
  // If value cannot be decoded or rebuilt, it is returned unchanged instead of being refused.
  auto c = DecodeDateTime(value);
  if (!c) return value;
  c->millisecond = 0;
  return EncodeDateTime(*c).value_or(value);
}

// The statement and, after it, the engine's reason (a full disk, a locked or
// read-only book, ...).
[[noreturn]] void StatementFailed(const TLfQuery& q, const std::string& sql) {
  throw EHandheldFileError("不能执行语句：" + sql + "：" + q.LastError());
}

void Exec(TLfQuery& q, const std::string& sql) {
  if (!q.ExecSQL(sql)) StatementFailed(q, sql);
}

void Open(TLfQuery& q, const std::string& sql) {
  if (!q.OpenSQL(sql)) StatementFailed(q, sql);
}

// Undoes the import after a failure. A full disk or an I/O error may have
// ended the whole transaction already, and the savepoint with it: then there
// is nothing left to undo, and the failure that got here is the one to report.
void UndoImport(TDBConnect& connect) {
  if (!connect.InTransaction()) return;
  try {
    // Rolling back to a savepoint keeps the savepoint, so it is released afterwards. If either
    // step fails, the whole transaction is rolled back while one is still open.
    connect.RollbackToSavepoint(kImportSavepoint);
    connect.ReleaseSavepoint(kImportSavepoint);
  } catch (const EngineError&) {
    if (connect.InTransaction()) connect.RollbackTrans();
  }
}

// Empties the section's table and appends one row per record, in file order.
// `fill` sets the row's columns, given in the order of `names`.
template <typename Record, typename Fill>
void StageSection(TLfQuery& q, const std::string& table, std::initializer_list<const char*> names,
                  const std::vector<Record>& records, Fill fill) {
  // Rows are appended through the open select * row set and posted one at a time. ProcessMessages
  // lets the UI host handle pending messages between rows.
  Exec(q, "delete * from " + table);
  Open(q, "select * from " + table);
  const Columns c(q, names);
  for (const Record& r : records) {
    q.Append();
    fill(c, r);
    q.Post();
    CurrentUiHost().ProcessMessages();
  }
  q.Close();
}

// --- Export -----------------------------------------------------------------

// A NULL column reads as empty text, 0 or the date-time 0 (1899-12-30).
std::string GetText(const TField& f) {
  return f.IsNull() ? std::string() : f.AsString();
}
std::int64_t GetInt(const TField& f) {
  return f.IsNull() ? 0 : f.AsInteger();
}
std::int32_t GetI32(const TField& f) {
  return static_cast<std::int32_t>(GetInt(f));
}
// The low 16 bits, as the file's u16 fields take them.
std::uint16_t GetU16(const TField& f) {
  // Keeps only the low 16 bits: 70000 becomes 4464 and -1 becomes 65535.
  return static_cast<std::uint16_t>(GetInt(f));
}
double GetFloat(const TField& f) {
  return f.IsNull() ? 0.0 : f.AsFloat();
}

// A NULL date gives 0. A value that DecodeDateTime rejects is reported with the 0-based row
// position index, which RecordError shows 1-based.
TDateTime GetDate(const TField& f, Section s, std::size_t index) {
  if (f.IsNull()) return 0;
  const TDateTime value = f.AsDateTime();
  if (!DecodeDateTime(value)) {
    RecordError(s, index, "的" + f.FieldName() + "不是有效的日期");
  }
  return value;
}

// Reads every row of `sql`; `read` builds a record from the columns, given in
// the order of `names`.
template <typename Record, typename Read>
void ReadSection(TLfQuery& q, Section s, const std::string& sql,
                 std::initializer_list<const char*> names, std::vector<Record>& out, Read read) {
  Open(q, sql);
  // Refused because a section descriptor counts records in 16 bits, so 65536 rows could not be
  // written.
  if (q.RecordCount() > 0xFFFF) {
    throw EHandheldFileError(std::string("同步临时表中的") + SectionLabel(s) +
                             "记录超过65535条，PDA数据文件无法容纳");
  }
  out.clear();
  // max(..., 0) keeps a negative RecordCount from becoming a huge reserve.
  out.reserve(static_cast<std::size_t>(std::max(q.RecordCount(), 0)));
  const Columns c(q, names);
  for (q.First(); !q.Eof(); q.Next()) {
    // out.size() before the push is the row's 0-based position, passed on for error messages.
    out.push_back(read(c, out.size()));
    CurrentUiHost().ProcessMessages();
  }
  q.Close();
}

// The counters are signed and the descriptors unsigned. bit_cast keeps all 32 bits, so lastId
// 0xFFFFFFFF reads as -1 and is written back unchanged.
std::uint32_t AsU32(std::int32_t v) {
  return std::bit_cast<std::uint32_t>(v);
}
std::int32_t AsI32(std::uint32_t v) {
  return std::bit_cast<std::int32_t>(v);
}

}  // namespace

std::int32_t TPDADataFile::LoadFromFile(const std::string& file_name, std::int32_t mode) {
  last_error_.clear();
  // The header alone needs only its bytes. A full read takes the file at
  // once, but never one larger than the largest handheld file: that is
  // refused by its size before anything is read.
  ReadFileError why{};
  // Mode 1 reads only the first 208 bytes; any other mode reads the whole file under the size cap.
  const auto file = mode == 1 ? ReadFileStart(file_name, kHeaderSize, &why)
                              : ReadWholeFile(file_name, kMaxHandheldFileSize, &why);
  if (!file && why == ReadFileError::kTooLarge) {
    last_error_ = file_name + " is larger than the largest handheld file (" +
                  std::to_string(kMaxHandheldFileSize) + " bytes)";
    return -2;
  }
  if (!file) {
    last_error_ = file_name + ": " + ReadFileErrorText(why);
    return -1;
  }
  // header_ and sync_stamp_ are replaced in every mode, before the version is checked.
  header_ = HeaderImage(*file);
  const auto stamp = SystemTimeToDateTime(header_.SyncStamp());
  // An invalid stamp throws instead of returning a code, in either mode.
  if (!stamp) throw EHandheldFileError("PDA数据文件头中的同步时间不是有效的日期时间");
  sync_stamp_ = *stamp;
  if (mode == 1) return 0;

  // The version check applies to full reads only; mode 1 returns the header whatever its version.
  if (!VersionAccepted(header_.Version())) {
    last_error_ = file_name + " is no handheld ledger file: its version word is below 0x12345678";
    return -2;
  }
  HandheldRecords records;
  const FileReadResult read = ReadHandheldRecords(*file, header_, records);
  if (read.status == FileReadStatus::kNotValid) {
    last_error_ = file_name + " is no valid handheld ledger file: " + read.message;
    return -2;
  }
  if (read.status == FileReadStatus::kBadValue) {
    RecordError(read.section, read.record, "的日期不是有效的日期时间");
  }
  // The checks cover every record before Stage touches any table, so a bad record leaves the
  // staging tables as they were.
  CheckStageable(records);
  Stage(records);

  // The counters are set only after staging succeeded, so a throw above leaves them unchanged.
  LastRateId = AsI32(header_.Descriptor(Section::kRates).lastId);
  LastCateId = AsI32(header_.Descriptor(Section::kCategories).lastId);
  LastAcctId = AsI32(header_.Descriptor(Section::kAccounts).lastId);
  LastTransId = AsI32(header_.Descriptor(Section::kTransactions).lastId);
  LastScheduleId = AsI32(header_.Descriptor(Section::kSchedules).lastId);
  return 0;
}

void TPDADataFile::Stage(const HandheldRecords& r) {
  TLfQuery q;
  TDBConnect* connect = q.Connection();
  // Staging needs the connection behind q to be open; without an open book nothing is written.
  if (connect == nullptr || !connect->Connected()) {
    throw EHandheldFileError("没有打开的账簿，不能导入PDA数据");
  }
  // One savepoint around the whole import: no commit per row, and a failure
  // leaves every staging table as it was.
  if (!connect->Savepoint(kImportSavepoint)) throw EHandheldFileError("不能开始导入PDA数据");
  try {
    StageSection(q, "SynRate", {"ID", "Name", "Rate"}, r.rates,
                 [](const Columns& c, const RateRecord& x) {
                   c[0].SetAsInteger(x.id);
                   SetText(c[1], x.name);
                   SetMoney(c[2], x.rate);
                 });
    StageSection(q, "SynCategory", {"ID", "IDw", "Name", "Type"}, r.categories,
                 [](const Columns& c, const CategoryRecord& x) {
                   c[0].SetAsInteger(x.id);
                   // IDw is derived from ID with CategoryWordId, the same value that
                   // CheckStageable limited to 32767.
                   c[1].SetAsInteger(CategoryWordId(x.id));
                   SetText(c[2], x.name);
                   c[3].SetAsInteger(x.type);
                 });
    StageSection(q, "SynPrice", {"SecuCode", "SecuName", "Price"}, r.prices,
                 [](const Columns& c, const PriceRecord& x) {
                   SetText(c[0], x.secuCode);
                   SetText(c[1], x.secuName);
                   SetMoney(c[2], x.price);
                 });
    StageSection(q, "SynStockRate", {"Name", "cRate", "sRate", "nRate", "aRate", "Append"},
                 r.stockRates, [](const Columns& c, const StockRateRecord& x) {
                   SetText(c[0], x.name);
                   SetMoney(c[1], x.cRate);
                   SetMoney(c[2], x.sRate);
                   SetMoney(c[3], x.nRate);
                   SetMoney(c[4], x.aRate);
                   SetMoney(c[5], x.append);
                 });
    StageSection(q, "SynAccount",
                 {"ID", "Name", "AcctNo", "Institution", "Phone", "Password", "Type", "Balance"},
                 r.accounts, [](const Columns& c, const AccountRecord& x) {
                   c[0].SetAsInteger(x.id);
                   SetText(c[1], x.name);
                   SetText(c[2], x.acctNo);
                   SetText(c[3], x.institution);
                   SetText(c[4], x.phone);
                   SetText(c[5], x.password);
                   c[6].SetAsInteger(x.type);
                   SetMoney(c[7], x.balance);
                 });
    StageSection(
        q, "SynTransaction",
        {"ID", "tDate", "UpdateTime", "Acct1", "Acct2", "Cate", "Sum1", "Sum2", "SecuCode",
         "Quantity", "Price", "Commission", "Fee", "Profit", "pType", "tType", "Description"},
        r.transactions, [](const Columns& c, const TransactionRecord& x) {
          c[0].SetAsInteger(x.id);
          c[1].SetAsDateTime(DateOf(x.tDate));
          // UpdateTime is staged through WithoutMilliseconds, so its milliseconds are not kept;
          // tDate goes through DateOf.
          c[2].SetAsDateTime(WithoutMilliseconds(x.updateTime));
          c[3].SetAsInteger(x.acct1);
          c[4].SetAsInteger(x.acct2);
          c[5].SetAsInteger(x.cate);
          SetMoney(c[6], x.sum1);
          SetMoney(c[7], x.sum2);
          SetText(c[8], x.secuCode);
          // Column indexes follow the names list, in which Quantity comes before Price, unlike the
          // record's members.
          c[9].SetAsInteger(x.quantity);
          SetMoney(c[10], x.price);
          SetMoney(c[11], x.commission);
          SetMoney(c[12], x.fee);
          SetMoney(c[13], x.profit);
          c[14].SetAsInteger(x.pType);
          c[15].SetAsInteger(x.tType);
          SetText(c[16], x.description);
        });
    StageSection(q, "SynSchedule",
                 {"ID", "StartDay", "EndDay", "PrevDay", "EndFlag", "Rate", "Ahead", "NoteText"},
                 r.schedules, [](const Columns& c, const ScheduleRecord& x) {
                   c[0].SetAsInteger(x.id);
                   c[1].SetAsDateTime(DateOf(x.startDay));
                   c[2].SetAsDateTime(DateOf(x.endDay));
                   c[3].SetAsDateTime(DateOf(x.prevDay));
                   // The schedule names list puts EndFlag before Rate and Ahead, and the indexes
                   // follow that list.
                   c[4].SetAsInteger(x.endFlag);
                   c[5].SetAsInteger(x.rate);
                   c[6].SetAsInteger(x.ahead);
                   SetText(c[7], x.note);
                 });
  } catch (...) {
    // The row set is closed before the undo, and the exception that got here is rethrown
    // afterwards.
    q.Close();
    UndoImport(*connect);
    throw;
  }
  try {
    connect->ReleaseSavepoint(kImportSavepoint);
  } catch (const EngineError& e) {
    // Releasing the outermost savepoint commits; on a full disk that fails.
    UndoImport(*connect);
    throw EHandheldFileError(std::string("不能保存导入的PDA数据：") + e.what());
  }
}

// Reads each section back in full: rates and categories ordered by ID, transactions by tDate,
// schedules by StartDay, and the other three in whatever order the engine returns. IDw is not read
// back, so a category keeps only its full ID.
HandheldRecords TPDADataFile::ReadStaging() {
  TLfQuery q;
  HandheldRecords r;
  ReadSection(q, Section::kRates, "select * from SynRate order by ID", {"ID", "Name", "Rate"},
              r.rates, [](const Columns& c, std::size_t) {
                return RateRecord{GetI32(c[0]), GetText(c[1]), GetFloat(c[2])};
              });
  ReadSection(q, Section::kCategories, "select * from SynCategory order by ID",
              {"ID", "Name", "Type"}, r.categories, [](const Columns& c, std::size_t) {
                return CategoryRecord{GetI32(c[0]), GetText(c[1]), GetU16(c[2])};
              });
  ReadSection(q, Section::kPrices, "select * from SynPrice", {"SecuCode", "SecuName", "Price"},
              r.prices, [](const Columns& c, std::size_t) {
                return PriceRecord{GetText(c[0]), GetText(c[1]), GetFloat(c[2])};
              });
  ReadSection(q, Section::kStockRates, "select * from SynStockRate",
              {"Name", "cRate", "sRate", "nRate", "aRate", "Append"}, r.stockRates,
              [](const Columns& c, std::size_t) {
                return StockRateRecord{GetText(c[0]),  GetFloat(c[1]), GetFloat(c[2]),
                                       GetFloat(c[3]), GetFloat(c[4]), GetFloat(c[5])};
              });
  ReadSection(q, Section::kAccounts, "select * from SynAccount",
              {"ID", "Name", "AcctNo", "Institution", "Phone", "Password", "Type", "Balance"},
              r.accounts, [](const Columns& c, std::size_t) {
                return AccountRecord{GetI32(c[0]),  GetText(c[1]), GetText(c[2]), GetText(c[3]),
                                     GetText(c[4]), GetText(c[5]), GetU16(c[6]),  GetFloat(c[7])};
              });
  ReadSection(q, Section::kTransactions, "select * from SynTransaction order by tdate",
              {"ID", "tDate", "UpdateTime", "Acct1", "Acct2", "Cate", "Sum1", "Sum2", "SecuCode",
               "Quantity", "Price", "Commission", "Fee", "Profit", "pType", "tType", "Description"},
              r.transactions, [](const Columns& c, std::size_t i) {
                TransactionRecord t;
                t.id = GetI32(c[0]);
                t.tDate = GetDate(c[1], Section::kTransactions, i);
                t.updateTime = GetDate(c[2], Section::kTransactions, i);
                t.acct1 = GetI32(c[3]);
                t.acct2 = GetI32(c[4]);
                t.cate = GetI32(c[5]);
                t.sum1 = GetFloat(c[6]);
                t.sum2 = GetFloat(c[7]);
                t.secuCode = GetText(c[8]);
                t.quantity = GetI32(c[9]);
                t.price = GetFloat(c[10]);
                t.commission = GetFloat(c[11]);
                t.fee = GetFloat(c[12]);
                t.profit = GetFloat(c[13]);
                t.pType = GetU16(c[14]);
                t.tType = GetU16(c[15]);
                t.description = GetText(c[16]);
                return t;
              });
  ReadSection(q, Section::kSchedules, "select * from SynSchedule order by StartDay",
              {"ID", "StartDay", "EndDay", "PrevDay", "EndFlag", "Rate", "Ahead", "NoteText"},
              r.schedules, [](const Columns& c, std::size_t i) {
                ScheduleRecord s;
                s.id = GetI32(c[0]);
                s.startDay = GetDate(c[1], Section::kSchedules, i);
                s.endDay = GetDate(c[2], Section::kSchedules, i);
                s.prevDay = GetDate(c[3], Section::kSchedules, i);
                s.endFlag = GetU16(c[4]);
                s.rate = GetU16(c[5]);
                s.ahead = GetU16(c[6]);
                s.note = GetText(c[7]);
                return s;
              });
  return r;
}

std::int32_t TPDADataFile::SaveToFile(const std::string& file_name) {
  // Works on a copy, so header_ changes only after the file is written. Bytes that no accessor
  // touches come from header_.
  HeaderImage header = header_;
  const auto stamp = DateTimeToSystemTime(sync_stamp_);
  if (!stamp) throw EHandheldFileError("同步时间不是有效的日期时间");
  header.SetSyncStamp(*stamp);
  // Prices and stock rates have no counter, so their lastId stays as it is in header_.
  const std::pair<Section, std::int32_t> counters[] = {{Section::kRates, LastRateId},
                                                       {Section::kCategories, LastCateId},
                                                       {Section::kAccounts, LastAcctId},
                                                       {Section::kTransactions, LastTransId},
                                                       {Section::kSchedules, LastScheduleId}};
  for (const auto& [section, value] : counters) {
    auto d = header.Descriptor(section);
    d.lastId = AsU32(value);
    header.SetDescriptor(section, d);
  }

  const HandheldRecords records = ReadStaging();
  std::string bytes, error;
  // A default FileLayout is passed, not any layout from an earlier load.
  if (!WriteHandheldBytes(header, records, FileLayout{}, bytes, error)) {
    throw EHandheldFileError("生成PDA数据文件时出错：" + error);
  }
  // The new file replaces the old one whole, or the old one stays.
  last_error_.clear();
  // On failure the old file stays, and header_ keeps its previous value.
  if (!WriteFileAtomically(file_name, bytes)) {
    last_error_ = "cannot write " + file_name + ": " + std::strerror(errno);
    return -1;
  }
  header_ = header;
  return 0;
}

std::string TPDADataFile::GetPassword() const {
  // Converts the header's UTF-16 password units, up to the terminator, to UTF-8.
  return Utf16ToUtf8(header_.PasswordUnits());
}

}  // namespace quillo
