#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "handheld/handheld_records.h"
#include "handheld/header_image.h"

namespace quillo {

// Reading and writing a whole handheld file in memory. No database here: the
// import and export of TPDADataFile and the quillo-handheld tool build on it.

inline bool VersionAccepted(std::uint32_t version) {
  return version >= kMinFileVersion;
}

// Every section's RecordSize is its fixed size.
bool RecordSizesValid(const HeaderImage& header);

enum class FileReadStatus {
  kOk,
  // Wrong record sizes, or a section or note that does not lie inside the file.
  kNotValid,
  // A record holds a date that is not a valid date and time.
  kBadValue,
};

struct FileReadResult {
  FileReadStatus status = FileReadStatus::kOk;
  std::string message;  // empty on success
  // For a bad value: the section and the record (0-based) that holds it.
  Section section = Section::kRates;
  std::size_t record = 0;
};

// Decodes every record of `file` as `header` (its first 208 bytes) describes
// it. Before anything is decoded it checks that the record sizes are right and
// that every section and the start of every note lie inside the file,
// computed without overflow; nothing is ever read past the end. A note is read
// up to its terminator, at most 1025 units and at most to the file's end;
// its NoteLength is not used. The version word is not looked at.
FileReadResult ReadHandheldRecords(std::string_view file, const HeaderImage& header,
                                   HandheldRecords& out);

// Where a written file puts its sections and note area.
struct FileLayout {
  // File position of the first section; at least 208.
  std::uint16_t dataStart = kHeaderSize;
  // Relative to dataStart; when not given, directly after the last schedule.
  // A given value must not lie inside the sections.
  std::optional<std::uint32_t> noteAreaOffset;
};

// Builds a complete file: the sections in descriptor order from dataStart
// without gaps, then the note area. Sets the header's DataStart,
// NoteAreaOffset and every descriptor's offset, size and count; its other
// bytes (version, stamp, reserved bytes, password, last IDs) are written as
// they are. Each note is stored as UTF-16 with its terminator, cut to 1024
// units; NoteLength counts its units with the terminator and NoteOffset is the
// sum of the NoteLengths before it. False with `error` set when a section has
// more than 65535 records, a date cannot be written or the layout is
// impossible.
bool WriteHandheldBytes(HeaderImage& header, const HandheldRecords& records,
                        const FileLayout& layout, std::string& out, std::string& error);

}  // namespace quillo
