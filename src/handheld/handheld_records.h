#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/date_time.h"

namespace quillo {

// The records of the handheld file as values: text as UTF-8, dates as
// date-times with everything the file's SYSTEMTIME holds (milliseconds too).

struct RateRecord {
  std::int32_t id = 0;
  std::string name;  // 24 units
  double rate = 0;
  bool operator==(const RateRecord&) const = default;
};

struct CategoryRecord {
  std::int32_t id = 0;  // parent IDw * 65536 + own IDw, or IDw * 65536 at top level
  std::string name;     // 30 units
  std::uint16_t type = 0;
  bool operator==(const CategoryRecord&) const = default;
};

// The category's word ID: the low 16 bits of its ID when they are not zero,
// otherwise the high 16 bits.
std::uint16_t CategoryWordId(std::int32_t id);

struct PriceRecord {
  std::string secuCode;  // 8 units
  std::string secuName;  // 12 units
  double price = 0;
  bool operator==(const PriceRecord&) const = default;
};

struct StockRateRecord {
  std::string name;  // 24 units
  double cRate = 0;
  double sRate = 0;
  double nRate = 0;
  double aRate = 0;
  double append = 0;
  bool operator==(const StockRateRecord&) const = default;
};

struct AccountRecord {
  std::int32_t id = 0;
  std::string name;         // 24 units
  std::string acctNo;       // 24 units
  std::string institution;  // 24 units
  std::string phone;        // 16 units
  std::string password;     // 8 units
  std::uint16_t type = 0;
  double balance = 0;
  bool operator==(const AccountRecord&) const = default;
};

struct TransactionRecord {
  std::int32_t id = 0;
  TDateTime tDate = 0;
  TDateTime updateTime = 0;
  std::int32_t acct1 = 0;
  std::int32_t acct2 = 0;
  std::int32_t cate = 0;
  double sum1 = 0;
  double sum2 = 0;
  std::string secuCode;  // 8 units
  double price = 0;
  std::int32_t quantity = 0;
  double commission = 0;
  double fee = 0;
  double profit = 0;
  std::uint16_t pType = 0;
  std::uint16_t tType = 0;
  std::string description;  // 40 units
  bool operator==(const TransactionRecord&) const = default;
};

struct ScheduleRecord {
  std::int32_t id = 0;
  TDateTime startDay = 0;
  TDateTime endDay = 0;
  TDateTime prevDay = 0;
  std::uint16_t rate = 0;
  std::uint16_t ahead = 0;
  std::uint16_t endFlag = 0;
  std::string note;
  bool operator==(const ScheduleRecord&) const = default;
};

// Every section's records, in file order.
struct HandheldRecords {
  std::vector<RateRecord> rates;
  std::vector<CategoryRecord> categories;
  std::vector<PriceRecord> prices;
  std::vector<StockRateRecord> stockRates;
  std::vector<AccountRecord> accounts;
  std::vector<TransactionRecord> transactions;
  std::vector<ScheduleRecord> schedules;
  bool operator==(const HandheldRecords&) const = default;
};

}  // namespace quillo
