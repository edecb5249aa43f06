/*
 * Converts each handheld record type between its struct and its fixed-size little-endian byte
 * layout, with one Decode and one Encode function per section. Text fields are UTF-16 fields of a
 * set number of units, and dates are 16-byte system-time structures. Every encoder clears the
 * whole record first, so bytes that no field covers come out as zero. Only transactions and
 * schedules carry dates, and so only they can fail.
 */
#include "handheld/record_codec.h"

#include <cstring>

#include "handheld/handheld_layout.h"
#include "handheld/little_endian.h"
#include "handheld/system_time.h"
#include "handheld/utf16_field.h"

namespace quillo {
namespace {

// Leaves out untouched when the 16 bytes are not a valid date and time, so a failing decode keeps
// the field's earlier value.
bool GetDate(const std::uint8_t* p, TDateTime& out) {
  const auto value = SystemTimeToDateTime(ReadSystemTime(p));
  if (!value) return false;
  out = *value;
  return true;
}

// Writes nothing when the value cannot be expressed as a system time; the record then keeps the
// zeros from its encoder's memset.
bool PutDate(std::uint8_t* p, TDateTime value) {
  const auto t = DateTimeToSystemTime(value);
  if (!t) return false;
  WriteSystemTime(p, *t);
  return true;
}

}  // namespace

// Reduces a 32-bit ID to one 16-bit word: the low half, or the high half when the low half is
// zero. For example, 0x00010002 gives 2, 0x00030000 gives 3 and 0 gives 0.
std::uint16_t CategoryWordId(std::int32_t id) {
  const auto bits = static_cast<std::uint32_t>(id);
  const auto low = static_cast<std::uint16_t>(bits & 0xFFFF);
  return low != 0 ? low : static_cast<std::uint16_t>(bits >> 16);
}

// Layout: ID at 0, a 24-unit name over bytes 4..51, bytes 52..55 unused, and the rate as a double
// at 56.
void DecodeRate(const std::uint8_t* p, RateRecord& out) {
  out.id = GetI32(p);
  out.name = ReadUtf16Field(p + 4, 24);
  out.rate = GetF64(p + 56);
}

void EncodeRate(const RateRecord& in, std::uint8_t* p) {
  // Clearing first matters here: bytes 52..55 are never written, so without it whatever the buffer
  // held before would go into the file.
  std::memset(p, 0, RecordSizeOf(Section::kRates));
  PutI32(p, in.id);
  WriteUtf16Field(p + 4, 24, in.name);
  PutF64(p + 56, in.rate);
}

void DecodeCategory(const std::uint8_t* p, CategoryRecord& out) {
  out.id = GetI32(p);
  out.name = ReadUtf16Field(p + 4, 30);
  out.type = GetU16(p + 64);
}

void EncodeCategory(const CategoryRecord& in, std::uint8_t* p) {
  std::memset(p, 0, RecordSizeOf(Section::kCategories));
  PutI32(p, in.id);
  WriteUtf16Field(p + 4, 30, in.name);
  PutU16(p + 64, in.type);
}

void DecodePrice(const std::uint8_t* p, PriceRecord& out) {
  out.secuCode = ReadUtf16Field(p, 8);
  out.secuName = ReadUtf16Field(p + 16, 12);
  out.price = GetF64(p + 40);
}

void EncodePrice(const PriceRecord& in, std::uint8_t* p) {
  std::memset(p, 0, RecordSizeOf(Section::kPrices));
  WriteUtf16Field(p, 8, in.secuCode);
  WriteUtf16Field(p + 16, 12, in.secuName);
  PutF64(p + 40, in.price);
}

void DecodeStockRate(const std::uint8_t* p, StockRateRecord& out) {
  out.name = ReadUtf16Field(p, 24);
  out.cRate = GetF64(p + 48);
  out.sRate = GetF64(p + 56);
  out.nRate = GetF64(p + 64);
  out.aRate = GetF64(p + 72);
  out.append = GetF64(p + 80);
}

void EncodeStockRate(const StockRateRecord& in, std::uint8_t* p) {
  std::memset(p, 0, RecordSizeOf(Section::kStockRates));
  WriteUtf16Field(p, 24, in.name);
  PutF64(p + 48, in.cRate);
  PutF64(p + 56, in.sRate);
  PutF64(p + 64, in.nRate);
  PutF64(p + 72, in.aRate);
  PutF64(p + 80, in.append);
}

// The text fields sit back to back from byte 4 (24, 24, 24, 16 and 8 units, ending at 196); bytes
// 198..199 after the type stay unused, so the balance starts at 200.
void DecodeAccount(const std::uint8_t* p, AccountRecord& out) {
  out.id = GetI32(p);
  out.name = ReadUtf16Field(p + 4, 24);
  out.acctNo = ReadUtf16Field(p + 52, 24);
  out.institution = ReadUtf16Field(p + 100, 24);
  out.phone = ReadUtf16Field(p + 148, 16);
  out.password = ReadUtf16Field(p + 180, 8);
  out.type = GetU16(p + 196);
  out.balance = GetF64(p + 200);
}

void EncodeAccount(const AccountRecord& in, std::uint8_t* p) {
  std::memset(p, 0, RecordSizeOf(Section::kAccounts));
  PutI32(p, in.id);
  WriteUtf16Field(p + 4, 24, in.name);
  WriteUtf16Field(p + 52, 24, in.acctNo);
  WriteUtf16Field(p + 100, 24, in.institution);
  WriteUtf16Field(p + 148, 16, in.phone);
  WriteUtf16Field(p + 180, 8, in.password);
  PutU16(p + 196, in.type);
  PutF64(p + 200, in.balance);
}

// The ID is stored before the dates are checked, so on a false return out already holds the new ID
// and, if only the update time failed, the new trade date too.
bool DecodeTransaction(const std::uint8_t* p, TransactionRecord& out) {
  out.id = GetI32(p);
  if (!GetDate(p + 4, out.tDate) || !GetDate(p + 20, out.updateTime)) return false;
  out.acct1 = GetI32(p + 36);
  out.acct2 = GetI32(p + 40);
  out.cate = GetI32(p + 44);
  out.sum1 = GetF64(p + 48);
  out.sum2 = GetF64(p + 56);
  out.secuCode = ReadUtf16Field(p + 64, 8);
  out.price = GetF64(p + 80);
  // The quantity is a 4-byte integer; bytes 92..95 are padding before the commission at 96.
  out.quantity = GetI32(p + 88);
  out.commission = GetF64(p + 96);
  out.fee = GetF64(p + 104);
  out.profit = GetF64(p + 112);
  out.pType = GetU16(p + 120);
  out.tType = GetU16(p + 122);
  out.description = ReadUtf16Field(p + 124, kTransactionDescriptionUnits);
  return true;
}

// On a false return the buffer is only partly filled: the zeroed record with the ID, and possibly
// the trade date, written.
bool EncodeTransaction(const TransactionRecord& in, std::uint8_t* p) {
  std::memset(p, 0, RecordSizeOf(Section::kTransactions));
  PutI32(p, in.id);
  if (!PutDate(p + 4, in.tDate) || !PutDate(p + 20, in.updateTime)) return false;
  PutI32(p + 36, in.acct1);
  PutI32(p + 40, in.acct2);
  PutI32(p + 44, in.cate);
  PutF64(p + 48, in.sum1);
  PutF64(p + 56, in.sum2);
  WriteUtf16Field(p + 64, 8, in.secuCode);
  PutF64(p + 80, in.price);
  PutI32(p + 88, in.quantity);
  PutF64(p + 96, in.commission);
  PutF64(p + 104, in.fee);
  PutF64(p + 112, in.profit);
  PutU16(p + 120, in.pType);
  PutU16(p + 122, in.tType);
  WriteUtf16Field(p + 124, kTransactionDescriptionUnits, in.description);
  return true;
}

bool DecodeSchedule(const std::uint8_t* p, ScheduleRecord& out, NotePlace& note) {
  out.id = GetI32(p);
  if (!GetDate(p + 4, out.startDay) || !GetDate(p + 20, out.endDay) ||
      !GetDate(p + 36, out.prevDay)) {
    return false;
  }
  out.rate = GetU16(p + 52);
  out.ahead = GetU16(p + 54);
  out.endFlag = GetU16(p + 56);
  // Bytes 58..59 are unused; the note offset is a 4-byte value at 60 and its length a 2-byte value
  // at 64.
  note.offset = GetU32(p + 60);
  note.length = GetU16(p + 64);
  return true;
}

bool EncodeSchedule(const ScheduleRecord& in, const NotePlace& note, std::uint8_t* p) {
  std::memset(p, 0, RecordSizeOf(Section::kSchedules));
  PutI32(p, in.id);
  if (!PutDate(p + 4, in.startDay) || !PutDate(p + 20, in.endDay) || !PutDate(p + 36, in.prevDay)) {
    return false;
  }
  PutU16(p + 52, in.rate);
  PutU16(p + 54, in.ahead);
  PutU16(p + 56, in.endFlag);
  PutU32(p + 60, note.offset);
  PutU16(p + 64, note.length);
  return true;
}

}  // namespace quillo
