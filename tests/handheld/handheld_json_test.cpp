/*
 * Tests the JSON form of a handheld file. HandheldFromJson fills a HeaderImage, HandheldRecords
 * and FileLayout, WriteHandheldBytes turns these into bytes, and HandheldToJson prints a header
 * and records back as text. The round-trip test needs the printed text to match the input
 * character for character, so it also pins the printer's key order, two-space indentation and
 * number format.
 */
#include "handheld/handheld_json.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(HandheldJson, BuildThenDumpGivesBackEveryField) {
  // Whole-valued doubles such as 5.0 and 0.0 print with a decimal point and integer fields print
  // without one, which lets the text match exactly. The reserved string is 48 bytes in hex.
  const std::string json = R"({
  "version": 305419897,
  "dataStart": 208,
  "syncStamp": "2024-05-06T07:08:09.123",
  "reserved": "0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f30",
  "password": "口令",
  "noteAreaOffset": 920,
  "lastIds": {
    "rates": 1,
    "categories": 2,
    "prices": 3,
    "stockRates": 4,
    "accounts": 5,
    "transactions": 6,
    "schedules": 4294967295
  },
  "rates": [
    {
      "id": 1,
      "name": "活期",
      "rate": 0.0072
    }
  ],
  "categories": [
    {
      "id": 327683,
      "name": "早餐",
      "type": 1
    }
  ],
  "prices": [
    {
      "secuCode": "600036",
      "secuName": "招商银行",
      "price": 12.34567
    }
  ],
  "stockRates": [
    {
      "name": "默认",
      "cRate": 0.001,
      "sRate": 0.002,
      "nRate": 0.003,
      "aRate": 0.004,
      "append": 5.0
    }
  ],
  "accounts": [
    {
      "id": 5,
      "name": "现金",
      "acctNo": "1",
      "institution": "银行",
      "phone": "95555",
      "password": "1234",
      "type": 1,
      "balance": -12.5
    }
  ],
  "transactions": [
    {
      "id": 6,
      "tDate": "2005-03-04T15:30:12.500",
      "updateTime": "2005-03-04T16:00:00.750",
      "acct1": 5,
      "acct2": 0,
      "cate": 3,
      "sum1": 12.5,
      "sum2": 0.0,
      "secuCode": "",
      "price": 0.0,
      "quantity": -100,
      "commission": 0.0,
      "fee": 0.0,
      "profit": 0.0,
      "pType": 1,
      "tType": 2,
      "description": "午饭😀"
    }
  ],
  "schedules": [
    {
      "id": 4,
      "startDay": "2024-01-01T00:00:00.000",
      "endDay": "2024-12-31T00:00:00.000",
      "prevDay": "1899-12-30T00:00:00.000",
      "rate": 1,
      "ahead": 2,
      "endFlag": 3,
      "note": "每月"
    }
  ]
}
)";
  HeaderImage header;
  HandheldRecords records;
  FileLayout layout;
  std::string error, file, dumped;
  ASSERT_TRUE(HandheldFromJson(json, header, records, layout, error)) << error;
  ASSERT_TRUE(WriteHandheldBytes(header, records, layout, file, error)) << error;
  const HeaderImage read_header(file);
  HandheldRecords read_records;
  // The dump is made from real bytes and a header parsed from them, so a field lost by either the
  // writer or the reader breaks the comparison.
  ASSERT_EQ(ReadHandheldRecords(file, read_header, read_records).status, FileReadStatus::kOk);
  ASSERT_TRUE(HandheldToJson(read_header, read_records, dumped, error)) << error;
  EXPECT_EQ(dumped, json);
}

TEST(HandheldJson, MissingFieldsAreZeroOrEmpty) {
  HeaderImage header;
  HandheldRecords records;
  FileLayout layout;
  std::string error;
  // Missing fields inside an object and missing sections both take defaults.
  ASSERT_TRUE(HandheldFromJson(R"({"accounts": [{}], "transactions": [{"id": 3}]})", header,
                               records, layout, error))
      << error;
  // The date-time 0 is 1899-12-30 00:00, a Saturday.
  HeaderImage expected;
  // The stamp's fields run year, month, day of week, day, then time, so 6 is the weekday and 30
  // the day.
  expected.SetSyncStamp({1899, 12, 6, 30, 0, 0, 0, 0});
  EXPECT_EQ(header, expected);
  // Without dataStart the layout uses 208, right after the header. An absent noteAreaOffset stays
  // unset, so the writer places the note area after the last schedule.
  EXPECT_EQ(layout.dataStart, 208);
  EXPECT_FALSE(layout.noteAreaOffset);
  EXPECT_EQ(records.accounts, std::vector<AccountRecord>{AccountRecord{}});
  ASSERT_EQ(records.transactions.size(), 1u);
  EXPECT_EQ(records.transactions[0].id, 3);
  EXPECT_EQ(records.transactions[0].tDate, 0);
}

TEST(HandheldJson, MalformedInputIsRefusedWithAReason) {
  // Each case breaks one rule: unfinished JSON, a top-level array, a negative or quoted version,
  // an unreadable date, a 1-byte reserved string, an account type above 65535, a section that is
  // not an array, and a quoted number.
  const char* cases[] = {
      "[1, 2",
      "[]",
      R"({"version": -1})",
      R"({"version": "1"})",
      R"({"syncStamp": "yesterday"})",
      R"({"reserved": "00"})",
      R"({"accounts": [{"type": 65536}]})",
      R"({"transactions": {}})",
      R"({"rates": [{"rate": "1.5"}]})",
  };
  for (const char* json : cases) {
    HeaderImage header;
    HandheldRecords records;
    FileLayout layout;
    std::string error;
    EXPECT_FALSE(HandheldFromJson(json, header, records, layout, error)) << json;
    // A refusal must also come with a reason.
    EXPECT_FALSE(error.empty()) << json;
  }
}

}  // namespace
}  // namespace quillo
