#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "handheld/handheld_layout.h"
#include "handheld/system_time.h"

namespace quillo {

// Where a section lies (relative to DataStart), its record size and count,
// and the last ID the handheld handed out in it.
struct SectionDescriptor {
  std::uint32_t offset = 0;
  std::uint16_t recordSize = 0;
  std::uint16_t recordCount = 0;
  std::uint32_t lastId = 0;

  bool operator==(const SectionDescriptor&) const = default;
};

// The 208 header bytes of a handheld file, with typed access to its fields.
// Bytes that no accessor touches (the reserved block, the password field
// after its terminator) stay exactly as they were read.
class HeaderImage {
 public:
  using Bytes = std::array<std::uint8_t, kHeaderSize>;

  HeaderImage() { bytes_.fill(0); }
  // The first 208 bytes of `file`; a shorter file leaves the rest zero.
  explicit HeaderImage(std::string_view file);

  const Bytes& Raw() const { return bytes_; }

  std::uint32_t Version() const;
  void SetVersion(std::uint32_t value);
  std::uint16_t DataStart() const;
  void SetDataStart(std::uint16_t value);
  SystemTime SyncStamp() const;
  void SetSyncStamp(const SystemTime& value);
  std::array<std::uint8_t, kReservedSize> Reserved() const;
  void SetReserved(const std::array<std::uint8_t, kReservedSize>& value);
  // The password's code units up to its terminator (empty when the first unit
  // is zero).
  std::u16string PasswordUnits() const;
  // Writes the whole field: text (at most 24 units), terminator, zeros.
  void SetPassword(std::u16string_view units);
  SectionDescriptor Descriptor(Section section) const;
  void SetDescriptor(Section section, const SectionDescriptor& value);
  std::uint32_t NoteAreaOffset() const;
  void SetNoteAreaOffset(std::uint32_t value);

  bool operator==(const HeaderImage&) const = default;

 private:
  Bytes bytes_;
};

}  // namespace quillo
