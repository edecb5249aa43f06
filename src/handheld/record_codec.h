#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "handheld/handheld_records.h"

namespace quillo {

// One record to and from its fixed-size bytes (the layout of its section).
// Decoding a record with a date that is not a valid date and time gives
// nothing; encoding a date outside years 1..9999 gives false.

void DecodeRate(const std::uint8_t* p, RateRecord& out);
void EncodeRate(const RateRecord& in, std::uint8_t* p);

void DecodeCategory(const std::uint8_t* p, CategoryRecord& out);
void EncodeCategory(const CategoryRecord& in, std::uint8_t* p);

void DecodePrice(const std::uint8_t* p, PriceRecord& out);
void EncodePrice(const PriceRecord& in, std::uint8_t* p);

void DecodeStockRate(const std::uint8_t* p, StockRateRecord& out);
void EncodeStockRate(const StockRateRecord& in, std::uint8_t* p);

void DecodeAccount(const std::uint8_t* p, AccountRecord& out);
void EncodeAccount(const AccountRecord& in, std::uint8_t* p);

bool DecodeTransaction(const std::uint8_t* p, TransactionRecord& out);
bool EncodeTransaction(const TransactionRecord& in, std::uint8_t* p);

// A schedule record's place of its note in the note area, in UTF-16 units;
// the length counts the stored terminator.
struct NotePlace {
  std::uint32_t offset = 0;
  std::uint16_t length = 0;
};

// Decodes everything but the note, which lives in the note area.
bool DecodeSchedule(const std::uint8_t* p, ScheduleRecord& out, NotePlace& note);
bool EncodeSchedule(const ScheduleRecord& in, const NotePlace& note, std::uint8_t* p);

}  // namespace quillo
