#include "handheld/pda_data_file.h"

#include <bit>
#include <unordered_set>

#include "book/db_connect.h"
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

const char* SectionLabel(Section s) {
  static constexpr const char* kLabels[] = {"利率", "收支分类", "证券价格", "股票费率",
                                            "账户", "交易",     "计划"};
  return kLabels[SectionIndex(s)];
}

[[noreturn]] void RecordError(Section s, std::size_t index, const std::string& what) {
  throw EHandheldFileError("PDA数据文件中第" + std::to_string(index + 1) + "条" + SectionLabel(s) +
                           "记录" + what);
}

// --- Checks before anything is staged ---------------------------------------

void CheckShort(Section s, std::size_t i, const char* field, std::uint16_t value) {
  if (value > 32767) {
    RecordError(s, i, std::string("的") + field + "值" + std::to_string(value) + "超出范围");
  }
}

void CheckMoney(Section s, std::size_t i, const char* field, double value) {
  if (!Currency::FromDouble(value)) RecordError(s, i, std::string("的") + field + "金额无效");
}

template <typename Record>
void CheckUniqueIds(Section s, const std::vector<Record>& records) {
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
  std::size_t pos = 0;
  for (std::size_t n = 0; pos < utf8.size(); ++pos) {
    if ((static_cast<unsigned char>(utf8[pos]) & 0xC0) != 0x80 && n++ == chars) break;
  }
  return utf8.substr(0, pos);
}

TField& Field(TLfQuery& q, const char* name) {
  return *q.FieldByName(name);
}

// Text longer than its column is cut to the column, never refused.
void SetText(TLfQuery& q, const char* name, const std::string& text) {
  TField& f = Field(q, name);
  const int size = f.Size();
  f.SetAsString(size > 0 ? CutToChars(text, static_cast<std::size_t>(size)) : text);
}

void SetInt(TLfQuery& q, const char* name, std::int64_t value) {
  Field(q, name).SetAsInteger(value);
}

void SetMoney(TLfQuery& q, const char* name, double value) {
  Field(q, name).SetAsCurrency(*Currency::FromDouble(value));
}

void SetDate(TLfQuery& q, const char* name, TDateTime value) {
  Field(q, name).SetAsDateTime(value);
}

// The date-time without its milliseconds (the time of day kept).
TDateTime WithoutMilliseconds(TDateTime value) {
  auto c = DecodeDateTime(value);
  if (!c) return value;
  c->millisecond = 0;
  return EncodeDateTime(*c).value_or(value);
}

void Exec(TLfQuery& q, const std::string& sql) {
  if (!q.ExecSQL(sql)) throw EHandheldFileError("不能执行语句：" + sql);
}

void Open(TLfQuery& q, const std::string& sql) {
  if (!q.OpenSQL(sql)) throw EHandheldFileError("不能执行语句：" + sql);
}

// Empties the section's table and appends one row per record, in file order.
template <typename Record, typename Fill>
void StageSection(TLfQuery& q, const std::string& table, const std::vector<Record>& records,
                  Fill fill) {
  Exec(q, "delete * from " + table);
  Open(q, "select * from " + table);
  for (const Record& r : records) {
    q.Append();
    fill(q, r);
    q.Post();
    CurrentUiHost().ProcessMessages();
  }
  q.Close();
}

// --- Export -----------------------------------------------------------------

std::string GetText(TLfQuery& q, const char* name) {
  TField& f = Field(q, name);
  return f.IsNull() ? std::string() : f.AsString();
}

std::int64_t GetInt(TLfQuery& q, const char* name) {
  TField& f = Field(q, name);
  return f.IsNull() ? 0 : f.AsInteger();
}

std::int32_t GetI32(TLfQuery& q, const char* name) {
  return static_cast<std::int32_t>(GetInt(q, name));
}

// The low 16 bits, as the file's u16 fields take them.
std::uint16_t GetU16(TLfQuery& q, const char* name) {
  return static_cast<std::uint16_t>(GetInt(q, name));
}

double GetFloat(TLfQuery& q, const char* name) {
  TField& f = Field(q, name);
  return f.IsNull() ? 0.0 : f.AsFloat();
}

TDateTime GetDate(TLfQuery& q, const char* name, Section s, std::size_t index) {
  TField& f = Field(q, name);
  if (f.IsNull()) return 0;  // 1899-12-30 00:00:00
  const TDateTime value = f.AsDateTime();
  if (!DecodeDateTime(value)) RecordError(s, index, std::string("的") + name + "不是有效的日期");
  return value;
}

template <typename Record, typename Read>
void ReadSection(TLfQuery& q, Section s, const std::string& sql, std::vector<Record>& out,
                 Read read) {
  Open(q, sql);
  if (q.RecordCount() > 0xFFFF) {
    throw EHandheldFileError(std::string("同步临时表中的") + SectionLabel(s) +
                             "记录超过65535条，PDA数据文件无法容纳");
  }
  out.clear();
  out.reserve(static_cast<std::size_t>(std::max(q.RecordCount(), 0)));
  for (q.First(); !q.Eof(); q.Next()) {
    out.push_back(read(q, out.size()));
    CurrentUiHost().ProcessMessages();
  }
  q.Close();
}

std::uint32_t AsU32(std::int32_t v) {
  return std::bit_cast<std::uint32_t>(v);
}
std::int32_t AsI32(std::uint32_t v) {
  return std::bit_cast<std::int32_t>(v);
}

}  // namespace

std::int32_t TPDADataFile::LoadFromFile(const std::string& file_name, std::int32_t mode) {
  const auto file = ReadWholeFile(file_name);
  if (!file) return -1;
  header_ = HeaderImage(*file);
  const auto stamp = SystemTimeToDateTime(header_.SyncStamp());
  if (!stamp) throw EHandheldFileError("PDA数据文件头中的同步时间不是有效的日期时间");
  sync_stamp_ = *stamp;
  if (mode == 1) return 0;

  if (!VersionAccepted(header_.Version()) || !RecordSizesValid(header_)) return -2;
  HandheldRecords records;
  const FileReadResult read = ReadHandheldRecords(*file, header_, records);
  if (read.status == FileReadStatus::kNotValid) return -2;
  if (read.status == FileReadStatus::kBadValue) {
    RecordError(read.section, read.record, "的日期不是有效的日期时间");
  }
  CheckStageable(records);
  Stage(records);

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
  if (connect == nullptr || !connect->Connected()) {
    throw EHandheldFileError("没有打开的账簿，不能导入PDA数据");
  }
  // One savepoint around the whole import: no commit per row, and a failure
  // leaves every staging table as it was.
  if (!connect->Savepoint(kImportSavepoint)) throw EHandheldFileError("不能开始导入PDA数据");
  try {
    StageSection(q, "SynRate", r.rates, [](TLfQuery& q, const RateRecord& x) {
      SetInt(q, "ID", x.id);
      SetText(q, "Name", x.name);
      SetMoney(q, "Rate", x.rate);
    });
    StageSection(q, "SynCategory", r.categories, [](TLfQuery& q, const CategoryRecord& x) {
      SetInt(q, "ID", x.id);
      SetInt(q, "IDw", CategoryWordId(x.id));
      SetText(q, "Name", x.name);
      SetInt(q, "Type", x.type);
    });
    StageSection(q, "SynPrice", r.prices, [](TLfQuery& q, const PriceRecord& x) {
      SetText(q, "SecuCode", x.secuCode);
      SetText(q, "SecuName", x.secuName);
      SetMoney(q, "Price", x.price);
    });
    StageSection(q, "SynStockRate", r.stockRates, [](TLfQuery& q, const StockRateRecord& x) {
      SetText(q, "Name", x.name);
      SetMoney(q, "cRate", x.cRate);
      SetMoney(q, "sRate", x.sRate);
      SetMoney(q, "nRate", x.nRate);
      SetMoney(q, "aRate", x.aRate);
      SetMoney(q, "Append", x.append);
    });
    StageSection(q, "SynAccount", r.accounts, [](TLfQuery& q, const AccountRecord& x) {
      SetInt(q, "ID", x.id);
      SetText(q, "Name", x.name);
      SetText(q, "AcctNo", x.acctNo);
      SetText(q, "Institution", x.institution);
      SetText(q, "Phone", x.phone);
      SetText(q, "Password", x.password);
      SetInt(q, "Type", x.type);
      SetMoney(q, "Balance", x.balance);
    });
    StageSection(q, "SynTransaction", r.transactions, [](TLfQuery& q, const TransactionRecord& x) {
      SetInt(q, "ID", x.id);
      SetDate(q, "tDate", DateOf(x.tDate));
      SetDate(q, "UpdateTime", WithoutMilliseconds(x.updateTime));
      SetInt(q, "Acct1", x.acct1);
      SetInt(q, "Acct2", x.acct2);
      SetInt(q, "Cate", x.cate);
      SetMoney(q, "Sum1", x.sum1);
      SetMoney(q, "Sum2", x.sum2);
      SetText(q, "SecuCode", x.secuCode);
      SetInt(q, "Quantity", x.quantity);
      SetMoney(q, "Price", x.price);
      SetMoney(q, "Commission", x.commission);
      SetMoney(q, "Fee", x.fee);
      SetMoney(q, "Profit", x.profit);
      SetInt(q, "pType", x.pType);
      SetInt(q, "tType", x.tType);
      SetText(q, "Description", x.description);
    });
    StageSection(q, "SynSchedule", r.schedules, [](TLfQuery& q, const ScheduleRecord& x) {
      SetInt(q, "ID", x.id);
      SetDate(q, "StartDay", DateOf(x.startDay));
      SetDate(q, "EndDay", DateOf(x.endDay));
      SetDate(q, "PrevDay", DateOf(x.prevDay));
      SetInt(q, "EndFlag", x.endFlag);
      SetInt(q, "Rate", x.rate);
      SetInt(q, "Ahead", x.ahead);
      SetText(q, "NoteText", x.note);
    });
  } catch (...) {
    q.Close();
    connect->RollbackToSavepoint(kImportSavepoint);
    connect->ReleaseSavepoint(kImportSavepoint);
    throw;
  }
  connect->ReleaseSavepoint(kImportSavepoint);
}

HandheldRecords TPDADataFile::ReadStaging() {
  TLfQuery q;
  HandheldRecords r;
  ReadSection(q, Section::kRates, "select * from SynRate order by ID", r.rates,
              [](TLfQuery& q, std::size_t) {
                return RateRecord{GetI32(q, "ID"), GetText(q, "Name"), GetFloat(q, "Rate")};
              });
  ReadSection(q, Section::kCategories, "select * from SynCategory order by ID", r.categories,
              [](TLfQuery& q, std::size_t) {
                return CategoryRecord{GetI32(q, "ID"), GetText(q, "Name"), GetU16(q, "Type")};
              });
  ReadSection(
      q, Section::kPrices, "select * from SynPrice", r.prices, [](TLfQuery& q, std::size_t) {
        return PriceRecord{GetText(q, "SecuCode"), GetText(q, "SecuName"), GetFloat(q, "Price")};
      });
  ReadSection(q, Section::kStockRates, "select * from SynStockRate", r.stockRates,
              [](TLfQuery& q, std::size_t) {
                return StockRateRecord{GetText(q, "Name"),   GetFloat(q, "cRate"),
                                       GetFloat(q, "sRate"), GetFloat(q, "nRate"),
                                       GetFloat(q, "aRate"), GetFloat(q, "Append")};
              });
  ReadSection(q, Section::kAccounts, "select * from SynAccount", r.accounts,
              [](TLfQuery& q, std::size_t) {
                return AccountRecord{GetI32(q, "ID"),      GetText(q, "Name"),
                                     GetText(q, "AcctNo"), GetText(q, "Institution"),
                                     GetText(q, "Phone"),  GetText(q, "Password"),
                                     GetU16(q, "Type"),    GetFloat(q, "Balance")};
              });
  ReadSection(q, Section::kTransactions, "select * from SynTransaction order by tdate",
              r.transactions, [](TLfQuery& q, std::size_t i) {
                TransactionRecord t;
                t.id = GetI32(q, "ID");
                t.tDate = GetDate(q, "tDate", Section::kTransactions, i);
                t.updateTime = GetDate(q, "UpdateTime", Section::kTransactions, i);
                t.acct1 = GetI32(q, "Acct1");
                t.acct2 = GetI32(q, "Acct2");
                t.cate = GetI32(q, "Cate");
                t.sum1 = GetFloat(q, "Sum1");
                t.sum2 = GetFloat(q, "Sum2");
                t.secuCode = GetText(q, "SecuCode");
                t.quantity = GetI32(q, "Quantity");
                t.price = GetFloat(q, "Price");
                t.commission = GetFloat(q, "Commission");
                t.fee = GetFloat(q, "Fee");
                t.profit = GetFloat(q, "Profit");
                t.pType = GetU16(q, "pType");
                t.tType = GetU16(q, "tType");
                t.description = GetText(q, "Description");
                return t;
              });
  ReadSection(q, Section::kSchedules, "select * from SynSchedule order by StartDay", r.schedules,
              [](TLfQuery& q, std::size_t i) {
                ScheduleRecord s;
                s.id = GetI32(q, "ID");
                s.startDay = GetDate(q, "StartDay", Section::kSchedules, i);
                s.endDay = GetDate(q, "EndDay", Section::kSchedules, i);
                s.prevDay = GetDate(q, "PrevDay", Section::kSchedules, i);
                s.endFlag = GetU16(q, "EndFlag");
                s.rate = GetU16(q, "Rate");
                s.ahead = GetU16(q, "Ahead");
                s.note = GetText(q, "NoteText");
                return s;
              });
  return r;
}

std::int32_t TPDADataFile::SaveToFile(const std::string& file_name) {
  HeaderImage header = header_;
  const auto stamp = DateTimeToSystemTime(sync_stamp_);
  if (!stamp) throw EHandheldFileError("同步时间不是有效的日期时间");
  header.SetSyncStamp(*stamp);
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
  if (!WriteHandheldBytes(header, records, FileLayout{}, bytes, error)) {
    throw EHandheldFileError("生成PDA数据文件时出错：" + error);
  }
  // The new file replaces the old one whole, or the old one stays.
  if (!WriteFileAtomically(file_name, bytes)) return -1;
  header_ = header;
  return 0;
}

std::string TPDADataFile::GetPassword() const {
  return Utf16ToUtf8(header_.PasswordUnits());
}

}  // namespace quillo
