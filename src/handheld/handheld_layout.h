#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillo {

// The fixed facts of the handheld ledger file: a 208-byte header, seven
// sections of fixed-size records, then the schedule note area.

inline constexpr std::size_t kHeaderSize = 208;
// Files below this version word are not handheld ledger files; files above it
// carry a usable sync stamp.
inline constexpr std::uint32_t kMinFileVersion = 0x12345678;

// The sections in file and descriptor order.
enum class Section {
  kRates,
  kCategories,
  kPrices,
  kStockRates,
  kAccounts,
  kTransactions,
  kSchedules
};
inline constexpr std::size_t kSectionCount = 7;
inline constexpr std::array<Section, kSectionCount> kAllSections = {
    Section::kRates,    Section::kCategories,   Section::kPrices,   Section::kStockRates,
    Section::kAccounts, Section::kTransactions, Section::kSchedules};

inline constexpr std::array<std::uint16_t, kSectionCount> kRecordSizes = {64,  68,  48, 88,
                                                                          208, 208, 68};

constexpr std::size_t SectionIndex(Section s) {
  return static_cast<std::size_t>(s);
}
constexpr std::uint16_t RecordSizeOf(Section s) {
  return kRecordSizes[SectionIndex(s)];
}

// Header field positions.
inline constexpr std::size_t kVersionPos = 0;
inline constexpr std::size_t kDataStartPos = 4;
inline constexpr std::size_t kSyncStampPos = 6;
inline constexpr std::size_t kReservedPos = 22;
inline constexpr std::size_t kReservedSize = 48;
inline constexpr std::size_t kPasswordPos = 70;
inline constexpr std::size_t kPasswordUnits = 25;
inline constexpr std::size_t kFirstDescriptorPos = 120;
inline constexpr std::size_t kDescriptorSize = 12;
inline constexpr std::size_t kNoteAreaOffsetPos = 204;

constexpr std::size_t DescriptorPos(Section s) {
  return kFirstDescriptorPos + kDescriptorSize * SectionIndex(s);
}

// UTF-16 units of a transaction's description in its record.
inline constexpr std::size_t kTransactionDescriptionUnits = 40;

// A note is at most this many UTF-16 units; with its terminator it fills the
// handheld program's note buffer of 1025 units.
inline constexpr std::size_t kMaxNoteUnits = 1024;
// What a reader takes of a note that has no terminator in time.
inline constexpr std::size_t kNoteBufferUnits = kMaxNoteUnits + 1;

// The largest handheld file there can be: the furthest data start, 65535
// records in every section and 65535 notes that fill the note buffer (about
// 184 MB). A larger file is no handheld file and is refused before it is
// read.
inline constexpr std::uint64_t kMaxHandheldFileSize =
    0xFFFFull + 0xFFFFull * (64 + 68 + 48 + 88 + 208 + 208 + 68) + 0xFFFFull * 2 * kNoteBufferUnits;

}  // namespace quillo
