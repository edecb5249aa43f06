/*
 * Converts between a whole handheld file held in memory and its decoded records. Reading proves
 * the record sizes and every section's extent before decoding anything, then decodes schedules
 * (checking where each note starts), the plain sections and transactions, and reads the notes
 * last; a bad date stops it with the section and 0-based record. Writing first fills every
 * descriptor from the record counts, places the note area and sizes a zero-filled buffer, then
 * encodes the records in descriptor order and appends each note with its terminator. Both
 * directions rely on RecordSizeOf and the section order of kAllSections.
 */
#include "handheld/handheld_file.h"

#include <algorithm>
#include <cstring>

#include "handheld/little_endian.h"
#include "handheld/record_codec.h"
#include "handheld/utf16_field.h"
#include "platform/code_page.h"

namespace quillo {
namespace {

// No bounds check here; callers pass only positions already proved to lie inside the file.
const std::uint8_t* At(std::string_view file, std::uint64_t pos) {
  return reinterpret_cast<const std::uint8_t*>(file.data()) + pos;
}

// True when [start, start + length) lies inside a file of `size` bytes. All
// operands come from 16- and 32-bit fields, so 64-bit sums cannot overflow.
bool Inside(std::uint64_t start, std::uint64_t length, std::uint64_t size) {
  // Testing start <= size first keeps size - start from wrapping; start 100, length 50, size 120
  // gives 50 > 20, so it is refused.
  return start <= size && length <= size - start;
}

std::uint64_t SectionStart(const HeaderImage& header, Section s) {
  // Descriptor offsets are relative to DataStart; the sum is taken in 64 bits.
  return std::uint64_t{header.DataStart()} + header.Descriptor(s).offset;
}

const char* SectionName(Section s) {
  // Indexed by SectionIndex, so this order must follow the sections' index order, the same order
  // as the counts in WriteHandheldBytes.
  static constexpr const char* kNames[] = {"rate",    "category",    "price",   "stock-rate",
                                           "account", "transaction", "schedule"};
  return kNames[SectionIndex(s)];
}

FileReadResult NotValid(std::string message) {
  return {FileReadStatus::kNotValid, std::move(message)};
}

// The message counts records from 1 while the result keeps the 0-based index: index 4 reads as
// record 5.
FileReadResult BadDate(Section s, std::size_t index) {
  return {FileReadStatus::kBadValue,
          std::string("invalid date in ") + SectionName(s) + " record " + std::to_string(index + 1),
          s, index};
}

// Replaces `out` with recordCount records read recordSize bytes apart, without bounds checks; the
// section must already be proved inside the file.
template <typename Record, typename Decode>
void DecodeAll(std::string_view file, const HeaderImage& header, Section s,
               std::vector<Record>& out, Decode decode) {
  const auto d = header.Descriptor(s);
  const std::uint64_t start = SectionStart(header, s);
  out.assign(d.recordCount, Record{});
  for (std::size_t i = 0; i < d.recordCount; ++i)
    decode(At(file, start + i * d.recordSize), out[i]);
}

// Stops at the first record the decoder rejects and reports its 0-based index; `out` keeps what
// was decoded up to there and default records after it.
template <typename Record, typename Decode>
bool DecodeAllChecked(std::string_view file, const HeaderImage& header, Section s,
                      std::vector<Record>& out, Decode decode, std::size_t& bad_index) {
  const auto d = header.Descriptor(s);
  const std::uint64_t start = SectionStart(header, s);
  out.assign(d.recordCount, Record{});
  for (std::size_t i = 0; i < d.recordCount; ++i) {
    if (!decode(At(file, start + i * d.recordSize), out[i])) {
      bad_index = i;
      return false;
    }
  }
  return true;
}

}  // namespace

// The decoders read fixed positions inside a record, so a single wrong size in any section rejects
// the header.
bool RecordSizesValid(const HeaderImage& header) {
  for (Section s : kAllSections) {
    if (header.Descriptor(s).recordSize != RecordSizeOf(s)) return false;
  }
  return true;
}

FileReadResult ReadHandheldRecords(std::string_view file, const HeaderImage& header,
                                   HandheldRecords& out) {
  // Every check in this block returns before `out` is touched.
  if (!RecordSizesValid(header)) return NotValid("a section has the wrong record size");
  for (Section s : kAllSections) {
    const auto d = header.Descriptor(s);
    // An empty section's offset is never checked, since nothing of it is read.
    if (d.recordCount == 0) continue;
    if (!Inside(SectionStart(header, s), std::uint64_t{d.recordCount} * d.recordSize,
                file.size())) {
      return NotValid(std::string("the ") + SectionName(s) + " section ends past the file's end");
    }
  }

  // Schedules first: their notes must lie inside the file too.
  const auto sched = header.Descriptor(Section::kSchedules);
  const std::uint64_t sched_start = SectionStart(header, Section::kSchedules);
  // Note offsets count from here, in UTF-16 units.
  const std::uint64_t note_area = std::uint64_t{header.DataStart()} + header.NoteAreaOffset();
  std::vector<NotePlace> notes(sched.recordCount);
  out.schedules.assign(sched.recordCount, ScheduleRecord{});
  for (std::size_t i = 0; i < sched.recordCount; ++i) {
    if (!DecodeSchedule(At(file, sched_start + i * sched.recordSize), out.schedules[i], notes[i])) {
      return BadDate(Section::kSchedules, i);
    }
    // NoteLength is not needed to read a note (writers count it in
    // different units); only where the note starts must lie in the file.
    if (note_area + 2 * std::uint64_t{notes[i].offset} > file.size()) {
      return NotValid("the note of schedule record " + std::to_string(i + 1) +
                      " starts past the file's end");
    }
  }

  // These decoders cannot fail; only transactions and schedules carry a date that is checked.
  DecodeAll(file, header, Section::kRates, out.rates, DecodeRate);
  DecodeAll(file, header, Section::kCategories, out.categories, DecodeCategory);
  DecodeAll(file, header, Section::kPrices, out.prices, DecodePrice);
  DecodeAll(file, header, Section::kStockRates, out.stockRates, DecodeStockRate);
  DecodeAll(file, header, Section::kAccounts, out.accounts, DecodeAccount);
  std::size_t bad = 0;
  if (!DecodeAllChecked(file, header, Section::kTransactions, out.transactions, DecodeTransaction,
                        bad)) {
    return BadDate(Section::kTransactions, bad);
  }

  // A note runs to its terminator: at most the handheld program's buffer of
  // 1025 units, and never past the file's end.
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const std::uint64_t start = note_area + 2 * std::uint64_t{notes[i].offset};
    // The check at the note's start keeps this subtraction from wrapping; an odd trailing byte is
    // dropped, so 7 bytes left give 3 units.
    const std::uint64_t units =
        std::min<std::uint64_t>(kNoteBufferUnits, (file.size() - start) / 2);
    const std::u16string text = ReadUtf16Units(At(file, start), static_cast<std::size_t>(units));
    out.schedules[i].note = Utf16ToUtf8(text);
  }
  // A default result: kOk with an empty message.
  return {};
}

bool WriteHandheldBytes(HeaderImage& header, const HandheldRecords& records,
                        const FileLayout& layout, std::string& out, std::string& error) {
  // In section index order, matching kAllSections and the descriptors set below.
  const std::size_t counts[kSectionCount] = {records.rates.size(),    records.categories.size(),
                                             records.prices.size(),   records.stockRates.size(),
                                             records.accounts.size(), records.transactions.size(),
                                             records.schedules.size()};
  // The header bytes copied below must not overlap the first section.
  if (layout.dataStart < kHeaderSize) {
    error = "dataStart must be at least 208";
    return false;
  }
  std::uint64_t offset = 0;
  for (Section s : kAllSections) {
    const std::size_t count = counts[SectionIndex(s)];
    // Descriptor counts are 16-bit, so 65535 is the most a section can hold.
    if (count > 0xFFFF) {
      error = std::string("the ") + SectionName(s) + " section has more than 65535 records";
      return false;
    }
    auto d = header.Descriptor(s);
    // Sections lie back to back: with 3 rates, categories start at 3 × RecordSizeOf(kRates).
    d.offset = static_cast<std::uint32_t>(offset);
    d.recordSize = RecordSizeOf(s);
    d.recordCount = static_cast<std::uint16_t>(count);
    // The header is changed before the later checks, so a false return can leave it holding these
    // descriptors.
    header.SetDescriptor(s, d);
    offset += std::uint64_t{count} * RecordSizeOf(s);
  }
  const std::uint64_t sections_end = offset;  // < 2^32: 7 * 65535 * 208 bytes at most
  // A given offset past the sections leaves a gap, which stays zero.
  const std::uint64_t note_area = layout.noteAreaOffset.value_or(sections_end);
  if (note_area < sections_end) {
    error = "noteAreaOffset lies inside the sections";
    return false;
  }
  header.SetDataStart(layout.dataStart);
  header.SetNoteAreaOffset(static_cast<std::uint32_t>(note_area));

  std::vector<std::u16string> notes;
  notes.reserve(records.schedules.size());
  std::uint64_t note_units = 0;
  for (const auto& s : records.schedules) {
    notes.push_back(CutToUtf16Units(Utf8ToUtf16(s.note), kMaxNoteUnits));
    // The + 1 counts the terminator each note gets.
    note_units += notes.back().size() + 1;
  }
  // Example: dataStart 208, note area 1000, two notes of 3 units make 8 units, so 208 + 1000 + 16
  // = 1224 bytes.
  const std::uint64_t total = layout.dataStart + note_area + 2 * note_units;
  // Seven full sections and 65535 notes of 1025 units come to about 230 MiB;
  // a larger file can only come from a note area placed far away.
  if (total > (256ull << 20)) {
    error = "the file would be larger than 256 MiB";
    return false;
  }

  // Zero filling supplies the gap before the note area and every note terminator.
  out.assign(static_cast<std::size_t>(total), '\0');
  auto* base = reinterpret_cast<std::uint8_t*>(out.data());
  std::memcpy(base, header.Raw().data(), kHeaderSize);
  // Writing in descriptor order puts each section at the offset assigned above.
  std::uint8_t* p = base + layout.dataStart;
  for (const auto& r : records.rates) EncodeRate(r, p), p += RecordSizeOf(Section::kRates);
  for (const auto& r : records.categories) {
    EncodeCategory(r, p);
    p += RecordSizeOf(Section::kCategories);
  }
  for (const auto& r : records.prices) EncodePrice(r, p), p += RecordSizeOf(Section::kPrices);
  for (const auto& r : records.stockRates) {
    EncodeStockRate(r, p);
    p += RecordSizeOf(Section::kStockRates);
  }
  for (const auto& r : records.accounts) {
    EncodeAccount(r, p);
    p += RecordSizeOf(Section::kAccounts);
  }
  for (std::size_t i = 0; i < records.transactions.size(); ++i) {
    // A failure here leaves `out` partly written.
    if (!EncodeTransaction(records.transactions[i], p)) {
      error = "transaction record " + std::to_string(i + 1) + " has a date that cannot be written";
      return false;
    }
    p += RecordSizeOf(Section::kTransactions);
  }
  std::uint32_t note_offset = 0;
  std::uint8_t* note_pos = base + layout.dataStart + note_area;
  for (std::size_t i = 0; i < records.schedules.size(); ++i) {
    // The cut to kMaxNoteUnits keeps the length with its terminator inside 16 bits.
    const NotePlace place{note_offset, static_cast<std::uint16_t>(notes[i].size() + 1)};
    if (!EncodeSchedule(records.schedules[i], place, p)) {
      error = "schedule record " + std::to_string(i + 1) + " has a date that cannot be written";
      return false;
    }
    p += RecordSizeOf(Section::kSchedules);
    for (char16_t unit : notes[i]) PutU16(note_pos, unit), note_pos += 2;
    note_pos += 2;  // the terminator, already zero
    // The next note starts at the sum of the lengths before it: lengths 4 and 6 put the third at
    // 10 units, 20 bytes into the note area, as the reader computes.
    note_offset += place.length;
  }
  return true;
}

}  // namespace quillo
