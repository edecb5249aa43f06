/*
 * Tests TPDADataFile, which imports a handheld file into the book's Syn* staging tables and
 * exports those tables back to a file. LoadFromFile's second argument is 1 to read the header
 * alone or 2 to also stage the records. It returns 0 on success, -1 for a missing file, and -2 for
 * a version word below 0x12345678 or a file that is not valid. Values the tables cannot hold, and
 * bad dates, throw EHandheldFileError instead. The import tests fill staging first and check that
 * each failure leaves it and the last-ID counters as they were. The export tests read written
 * files back with the format's own readers.
 */
#include "handheld/pda_data_file.h"

#include <gtest/gtest.h>

#include "handheld/handheld_error.h"
#include "handheld/handheld_json.h"
#include "handheld/last_ids.h"
#include "handheld/little_endian.h"
#include "handheld/staging_book.h"
#include "platform/file_io.h"
#include "support/handheld_fixture.h"

namespace quillo {
namespace {

using test::StagingBook;
using test::WriteFile;

// Only the first kHeaderSize bytes are rewritten, so records and notes keep their positions.
void PatchHeader(std::string& file, void (*patch)(HeaderImage&)) {
  HeaderImage header(file);
  patch(header);
  file.replace(0, kHeaderSize, reinterpret_cast<const char*>(header.Raw().data()), kHeaderSize);
}

// Every staging table the import fills, in section order.
const char* const kStagingTables[] = {"SynRate",    "SynCategory",    "SynPrice",   "SynStockRate",
                                      "SynAccount", "SynTransaction", "SynSchedule"};

// One row in every staging table, to see what a failed read leaves.
void FillStaging(StagingBook& book) {
  // These rows come from no file, so a count of 1 after a failed load can only be this row.
  book.Exec("insert into SynRate(ID,Name,Rate) values(99,\"old\",1)");
  book.Exec("insert into SynCategory(ID,Name,Type,IDw) values(99,\"old\",0,99)");
  book.Exec("insert into SynPrice(SecuCode,SecuName,Price) values(\"old\",\"old\",1)");
  book.Exec("insert into SynStockRate(Name,cRate) values(\"old\",1)");
  book.Exec("insert into SynAccount(ID,Name,Type,Balance) values(99,\"old\",1,1)");
  book.Exec("insert into SynTransaction(ID,tDate) values(99,#2001-01-01#)");
  book.Exec("insert into SynSchedule(ID,StartDay,NoteText) values(99,#2001-01-01#,\"old\")");
}

void ExpectStagingUntouched(StagingBook& book) {
  // A count of 1 means the failed load neither emptied the table nor added to it.
  for (const char* table : kStagingTables) EXPECT_EQ(book.Count(table), 1) << table;
}

// 458752 is 7<<16, a top-level category, and 458754 is (7<<16)+2. The schedule's end and previous
// days are given without a time.
constexpr const char* kOneOfEach = R"({
  "version": 305419897, "syncStamp": "2024-05-06T07:08:09.123", "password": "口令",
  "lastIds": {"rates": 11, "categories": 12, "prices": 13, "stockRates": 14, "accounts": 15,
              "transactions": 16, "schedules": 17},
  "rates": [{"id": 1, "name": "活期", "rate": 0.0072}],
  "categories": [{"id": 458752, "name": "食品", "type": 1}, {"id": 458754, "name": "早餐"}],
  "prices": [{"secuCode": "600036", "secuName": "招商银行", "price": 12.34567}],
  "stockRates": [{"name": "默认", "cRate": 0.001, "sRate": 0.002, "nRate": 0.003,
                  "aRate": 0.004, "append": 5}],
  "accounts": [{"id": 3, "name": "现金", "acctNo": "1", "institution": "银行", "phone": "95555",
                "password": "1234", "type": 4, "balance": 12.34567}],
  "transactions": [{"id": 5, "tDate": "2005-03-04T15:30:12.500",
                    "updateTime": "2005-03-04T16:00:00.750", "acct1": 3, "cate": 2,
                    "sum1": 10.5, "quantity": -100, "pType": 1, "tType": 2,
                    "description": "午饭"}],
  "schedules": [{"id": 1, "startDay": "2024-01-01T08:00:00.000", "endDay": "2024-12-31",
                 "prevDay": "2023-12-01", "rate": 1, "ahead": 2, "endFlag": 3,
                 "note": "每月还款"}]
})";

TEST(PDADataFileImport, StagesEveryColumnAsTheLayoutSays) {
  StagingBook book;
  WriteFile(book.File("in.dat"), test::HandheldFileFromJson(kOneOfEach));
  TPDADataFile file;
  // Mode 2 reads the header, checks the records and stages them.
  ASSERT_EQ(file.LoadFromFile(book.File("in.dat"), 2), 0);

  TLfQuery q;
  ASSERT_TRUE(q.OpenSQL("select * from SynCategory order by ID"));
  EXPECT_EQ(q.FieldByName("IDw")->AsInteger(), 7);  // high 16 bits 7, low 0: top level
  EXPECT_EQ(q.FieldByName("Type")->AsInteger(), 1);
  q.Next();
  EXPECT_EQ(q.FieldByName("IDw")->AsInteger(), 2);  // low 16 bits 2
  EXPECT_EQ(q.FieldByName("Name")->AsString(), "早餐");

  ASSERT_TRUE(q.OpenSQL("select * from SynAccount"));
  // The balance 12.34567 is kept to four decimals, 12.3457, which is raw 123457.
  EXPECT_EQ(q.FieldByName("Balance")->AsCurrency(), Currency::FromRaw(123457));
  EXPECT_EQ(q.FieldByName("Password")->AsString(), "1234");
  EXPECT_EQ(q.FieldByName("Type")->AsInteger(), 4);

  ASSERT_TRUE(q.OpenSQL("select * from SynTransaction"));
  // tDate keeps only the day, while UpdateTime keeps its hour and drops the 750 milliseconds.
  EXPECT_EQ(q.FieldByName("tDate")->AsDateTime(), *EncodeDateTime({2005, 3, 4}));
  EXPECT_EQ(q.FieldByName("UpdateTime")->AsDateTime(), *EncodeDateTime({2005, 3, 4, 16}));
  EXPECT_EQ(q.FieldByName("Quantity")->AsInteger(), -100);
  EXPECT_EQ(q.FieldByName("Description")->AsString(), "午饭");

  ASSERT_TRUE(q.OpenSQL("select * from SynSchedule"));
  // StartDay loses its 08:00 time, as tDate does.
  EXPECT_EQ(q.FieldByName("StartDay")->AsDateTime(), *EncodeDateTime({2024, 1, 1}));
  EXPECT_EQ(q.FieldByName("NoteText")->AsString(), "每月还款");
  EXPECT_EQ(q.FieldByName("Ahead")->AsInteger(), 2);

  ASSERT_TRUE(q.OpenSQL("select * from SynPrice"));
  EXPECT_EQ(q.FieldByName("Price")->AsCurrency(), Currency::FromRaw(123457));

  // The header's lastIds end up in the global counters.
  EXPECT_EQ(LastRateId, 11);
  EXPECT_EQ(LastCateId, 12);
  EXPECT_EQ(LastAcctId, 15);
  EXPECT_EQ(LastTransId, 16);
  EXPECT_EQ(LastScheduleId, 17);
  EXPECT_EQ(file.GetPassword(), "口令");
  EXPECT_EQ(file.GetVersion(), 0x12345679u);
  EXPECT_EQ(file.SyncStamp(), *EncodeDateTime({2024, 5, 6, 7, 8, 9, 123}));
}

TEST(PDADataFileImport, VersionWordIsComparedUnsigned) {
  // 0x12345678 is the lowest version accepted. The word is compared unsigned, so 0xFFFFFFFF passes
  // and 0 does not, and a refused file still reports its version.
  const struct {
    std::uint32_t version;
    std::int32_t result;
  } cases[] = {{0x12345677, -2}, {0x12345678, 0}, {0xFFFFFFFF, 0}, {0, -2}};
  for (const auto& c : cases) {
    StagingBook book;
    WriteFile(book.File("in.dat"),
              test::HandheldFileFromJson("{\"version\": " + std::to_string(c.version) + "}"));
    TPDADataFile file;
    EXPECT_EQ(file.LoadFromFile(book.File("in.dat"), 2), c.result) << c.version;
    EXPECT_EQ(file.GetVersion(), c.version);
  }
}

TEST(PDADataFileImport, HeaderOnlyReadChecksAndStagesNothing) {
  StagingBook book;
  FillStaging(book);
  std::string bytes = test::HandheldFileFromJson(kOneOfEach);
  PatchHeader(bytes, [](HeaderImage& h) {
    auto d = h.Descriptor(Section::kSchedules);
    d.recordSize = 72;
    h.SetDescriptor(Section::kSchedules, d);
  });
  WriteFile(book.File("in.dat"), bytes);
  TPDADataFile file;
  // Mode 1 reads only the header, so the schedule size of 72 is not checked and nothing is staged;
  // mode 2 refuses the file with -2 before staging anything.
  EXPECT_EQ(file.LoadFromFile(book.File("in.dat"), 1), 0);
  EXPECT_EQ(file.GetPassword(), "口令");
  ExpectStagingUntouched(book);
  EXPECT_EQ(file.LoadFromFile(book.File("in.dat"), 2), -2);
  ExpectStagingUntouched(book);
}

TEST(PDADataFileImport, MissingFileChangesNothing) {
  StagingBook book;
  WriteFile(book.File("in.dat"), test::HandheldFileFromJson(kOneOfEach));
  TPDADataFile file;
  ASSERT_EQ(file.LoadFromFile(book.File("in.dat"), 1), 0);
  // Header returns the header of the last successful load.
  const HeaderImage before = file.Header();
  EXPECT_EQ(file.LoadFromFile(book.File("missing.dat"), 2), -1);
  EXPECT_EQ(file.LoadFromFile(book.File(""), 2), -1);  // the book's folder
  // Neither failed load replaces the header kept from the successful one.
  EXPECT_EQ(file.Header(), before);
}

TEST(PDADataFileImport, ShortFileFailsOnItsStampAndStagesNothing) {
  StagingBook book;
  FillStaging(book);
  // A 100-byte file whose stamp bytes are zero.
  std::string bytes(100, '\0');
  // The version word passes, but the stamp bytes stay zero, which is no valid date, so the load
  // throws in both modes.
  PutU32(reinterpret_cast<std::uint8_t*>(bytes.data()), 0x12345679);
  WriteFile(book.File("in.dat"), bytes);
  TPDADataFile file;
  EXPECT_THROW(file.LoadFromFile(book.File("in.dat"), 1), EHandheldFileError);
  EXPECT_THROW(file.LoadFromFile(book.File("in.dat"), 2), EHandheldFileError);
  ExpectStagingUntouched(book);
}

TEST(PDADataFileImport, FileThatEndsTooSoonIsNotValidAndStagesNothing) {
  const std::string whole = test::HandheldFileFromJson(kOneOfEach);
  // The header alone, inside the first rate, inside the last schedule record
  // (its note "每月还款" and terminator are the file's last 10 bytes).
  const std::size_t lengths[] = {208, 208 + 64 + 10, whole.size() - 10 - 1};
  for (std::size_t length : lengths) {
    StagingBook book;
    FillStaging(book);
    WriteFile(book.File("in.dat"), whole.substr(0, length));
    TPDADataFile file;
    // Each length stops the file short of what its header describes, so the whole file is refused
    // with -2 before any table changes.
    EXPECT_EQ(file.LoadFromFile(book.File("in.dat"), 2), -2) << length;
    ExpectStagingUntouched(book);
  }
}

TEST(PDADataFileImport, EmptySectionsEmptyEveryStagingTable) {
  StagingBook book;
  FillStaging(book);
  WriteFile(book.File("in.dat"), test::HandheldFileFromJson(R"({"version": 305419896})"));
  TPDADataFile file;
  ASSERT_EQ(file.LoadFromFile(book.File("in.dat"), 2), 0);
  // 305419896 is 0x12345678, the lowest accepted version. With no sections the load empties each
  // staging table and leaves the password empty.
  for (const char* table : kStagingTables) EXPECT_EQ(book.Count(table), 0) << table;
  EXPECT_EQ(file.GetPassword(), "");
}

TEST(PDADataFileImport, ValuesTheTablesCannotHoldAreRefusedBeforeAnythingIsStaged) {
  // Each file holds one value the import refuses: an account type or tType above 32767, a category
  // ID whose low word is 32768, a category type of 65535, duplicate transaction or rate IDs, or a
  // balance too large for a currency amount.
  const char* cases[] = {
      R"({"version": 305419896, "accounts": [{"id": 1, "type": 32768}]})",
      R"({"version": 305419896, "transactions": [{"id": 1, "tType": 40000}]})",
      R"({"version": 305419896, "categories": [{"id": 32768}]})",
      R"({"version": 305419896, "categories": [{"id": 65536, "type": 65535}]})",
      R"({"version": 305419896, "transactions": [{"id": 1}, {"id": 1}]})",
      R"({"version": 305419896, "rates": [{"id": 4}, {"id": 4}]})",
      R"({"version": 305419896, "accounts": [{"id": 1, "balance": 1e300}]})",
  };
  for (const char* json : cases) {
    StagingBook book;
    FillStaging(book);
    // The counter is set to a known value so that a refused load can be seen not to copy lastIds
    // into it.
    LastAcctId = 1234;
    WriteFile(book.File("in.dat"), test::HandheldFileFromJson(json));
    TPDADataFile file;
    EXPECT_THROW(file.LoadFromFile(book.File("in.dat"), 2), EHandheldFileError) << json;
    ExpectStagingUntouched(book);
    EXPECT_EQ(LastAcctId, 1234);
  }
}

TEST(PDADataFileImport, InvalidRecordDateIsRefusedBeforeAnythingIsStaged) {
  StagingBook book;
  FillStaging(book);
  std::string bytes = test::HandheldFileFromJson(kOneOfEach);
  const HeaderImage header(bytes);
  const std::size_t t = 208 + header.Descriptor(Section::kTransactions).offset;
  PutU16(reinterpret_cast<std::uint8_t*>(bytes.data()) + t + 4 + 6, 31);  // 2005-03-31 is fine
  PutU16(reinterpret_cast<std::uint8_t*>(bytes.data()) + t + 4 + 2, 2);   // 2005-02-31 is not
  WriteFile(book.File("in.dat"), bytes);
  TPDADataFile file;
  // The final tDate, 2005-02-31, fails the check, so the load throws and nothing is staged.
  EXPECT_THROW(file.LoadFromFile(book.File("in.dat"), 2), EHandheldFileError);
  ExpectStagingUntouched(book);
}

TEST(PDADataFileExport, EmptyStagingGivesTheHeaderAlone) {
  StagingBook book;
  WriteFile(book.File("in.dat"), test::HandheldFileFromJson(R"({"version": 305419896})"));
  TPDADataFile file;
  ASSERT_EQ(file.LoadFromFile(book.File("in.dat"), 2), 0);
  ASSERT_EQ(file.SaveToFile(book.File("out.dat")), 0);
  const auto out = ReadWholeFile(book.File("out.dat"));
  ASSERT_TRUE(out);
  // With every staging table empty, the export writes the 208-byte header and no records.
  EXPECT_EQ(out->size(), 208u);
  const HeaderImage header(*out);
  for (Section s : kAllSections) {
    EXPECT_EQ(header.Descriptor(s).offset, 0u);
    EXPECT_EQ(header.Descriptor(s).recordCount, 0);
  }
}

TEST(PDADataFileExport, AFileWrittenByTheExportReadsBackIdentically) {
  // Everything a file can carry, in the order the export writes it (rates and
  // categories by ID, transactions by date, schedules by start day), with
  // amounts of four decimals and dates as the import keeps them.
  const std::string bytes = test::HandheldFileFromJson(R"({
    "version": 305419897, "syncStamp": "2024-05-06T07:08:09.123",
    "reserved": "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff",
    "password": "口令",
    "lastIds": {"rates": 1, "categories": 2, "prices": 3, "stockRates": 4, "accounts": 5,
                "transactions": 6, "schedules": 4294967295},
    "rates": [{"id": -5, "name": "aaaaaaaaaaaaaaaaaaaaaaaa", "rate": -0.0001},
              {"id": 2, "name": "活期", "rate": 0.0072}],
    "categories": [{"id": 458752, "name": "食品", "type": 1},
                   {"id": 458754, "name": "早餐😀", "type": 32767}],
    "prices": [{"secuCode": "60003601", "secuName": "招商银行招商银行招商银行", "price": 12.3457}],
    "stockRates": [{"name": "默认", "cRate": 0.001, "sRate": 0.002, "nRate": 0.003,
                    "aRate": 0.004, "append": 123456789.1234}],
    "accounts": [{"id": 3, "name": "现金", "acctNo": "6225", "institution": "银行",
                  "phone": "95555", "password": "12345678", "type": 6, "balance": -12.5}],
    "transactions": [
      {"id": 9, "tDate": "1899-12-29", "updateTime": "1899-12-29T06:00:00", "acct1": 3},
      {"id": 5, "tDate": "2005-03-04", "updateTime": "2005-03-04T16:00:00", "acct1": 3,
       "acct2": -1, "cate": 2147483647, "sum1": 10.5, "sum2": -3, "secuCode": "600036",
       "price": 9.99, "quantity": -2147483648, "commission": 5, "fee": 1.25, "profit": -7,
       "pType": 32767, "tType": 2, "description": "dddddddddddddddddddddddddddddddddddddddd"}],
    "schedules": [{"id": 2, "startDay": "2023-01-01", "endDay": "2024-12-31",
                   "prevDay": "2023-12-01", "rate": 65535, "ahead": 2, "endFlag": 3,
                   "note": "a😀b"},
                  {"id": 1, "startDay": "2024-01-01", "note": ""}]
  })");
  StagingBook book;
  WriteFile(book.File("in.dat"), bytes);
  TPDADataFile file;
  ASSERT_EQ(file.LoadFromFile(book.File("in.dat"), 2), 0);
  ASSERT_EQ(file.SaveToFile(book.File("out.dat")), 0);
  const auto out = ReadWholeFile(book.File("out.dat"));
  ASSERT_TRUE(out);
  // The JSON dumps are compared first so that a difference is readable; the byte comparison then
  // also covers padding and header bytes.
  EXPECT_EQ(test::HandheldFileToJson(*out), test::HandheldFileToJson(bytes));
  EXPECT_TRUE(*out == bytes);
}

TEST(PDADataFileExport, WritesInTheBooksOrderWithFreshLayoutAndCounters) {
  StagingBook book;
  // Read with a data start after the header and a gap before the note area.
  WriteFile(book.File("in.dat"), test::HandheldFileFromJson(R"({
    "version": 305419897, "dataStart": 300, "noteAreaOffset": 5000,
    "lastIds": {"accounts": 5, "prices": 77},
    "schedules": [{"id": 1, "note": "n"}]})"));
  TPDADataFile file;
  ASSERT_EQ(file.LoadFromFile(book.File("in.dat"), 2), 0);
  // These rows are added after the load in an order the export must change: rates go by ID,
  // transactions by date and schedules by start day.
  book.Exec("insert into SynRate(ID,Name) values(8,\"b\")");
  book.Exec("insert into SynRate(ID,Name) values(2,\"a\")");
  book.Exec("insert into SynTransaction(ID,tDate) values(1,#2024-03-01#)");
  book.Exec("insert into SynTransaction(ID,tDate) values(2,#2023-03-01#)");
  book.Exec("insert into SynSchedule(ID,StartDay,NoteText) values(2,#2020-01-01#,\"早\")");
  // NULL balance and text; a name longer than its field.
  book.Exec("insert into SynAccount(ID,Name) values(6,\"" + std::string(50, 'x') + "\")");
  // The export writes the counter, so raising it to 6 shows in the accounts' last ID, while prices
  // keep the imported 77.
  LastAcctId += 1;

  ASSERT_EQ(file.SaveToFile(book.File("out.dat")), 0);
  const auto out = ReadWholeFile(book.File("out.dat"));
  ASSERT_TRUE(out);
  const HeaderImage header(*out);
  // The input's 300 and 5000 are not kept; the export lays the sections out afresh from 208.
  EXPECT_EQ(header.DataStart(), 208);
  EXPECT_EQ(header.Descriptor(Section::kAccounts).lastId, 6u);
  EXPECT_EQ(header.Descriptor(Section::kPrices).lastId, 77u);
  // Two 64-byte rates, one 208-byte account, two 208-byte transactions and two 68-byte schedules
  // make 888 bytes, with no gap before the notes.
  EXPECT_EQ(header.NoteAreaOffset(), 2 * 64 + 208 + 2 * 208 + 2 * 68);
  HandheldRecords records;
  ASSERT_EQ(ReadHandheldRecords(*out, header, records).status, FileReadStatus::kOk);
  ASSERT_EQ(records.rates.size(), 2u);
  EXPECT_EQ(records.rates[0].id, 2);
  EXPECT_EQ(records.rates[1].id, 8);
  ASSERT_EQ(records.transactions.size(), 2u);
  EXPECT_EQ(records.transactions[0].id, 2);
  ASSERT_EQ(records.schedules.size(), 2u);
  EXPECT_EQ(records.schedules[0].note, "n");  // starts 1899-12-30
  EXPECT_EQ(records.schedules[1].id, 2);
  EXPECT_EQ(records.schedules[1].note, "早");
  ASSERT_EQ(records.accounts.size(), 1u);
  // The 50-character name is cut to 24 units, and the NULL balance and text columns come out as 0
  // and empty.
  EXPECT_EQ(records.accounts[0].name, std::string(24, 'x'));
  EXPECT_EQ(records.accounts[0].balance, 0);
  EXPECT_EQ(records.accounts[0].acctNo, "");
  EXPECT_EQ(records.transactions[0].secuCode, "");
}

TEST(PDADataFileExport, UnwritableTargetGivesMinusOneAndKeepsTheHeader) {
  StagingBook book;
  WriteFile(book.File("in.dat"), test::HandheldFileFromJson(R"({"version": 305419896})"));
  TPDADataFile file;
  ASSERT_EQ(file.LoadFromFile(book.File("in.dat"), 2), 0);
  const HeaderImage before = file.Header();
  // The folder does not exist, so the write fails with -1 and the loaded header is kept.
  EXPECT_EQ(file.SaveToFile(book.File("no-such-folder/out.dat")), -1);
  EXPECT_EQ(file.Header(), before);
}

}  // namespace
}  // namespace quillo
