/*
 * Keeps the 208 header bytes in one array and reads or writes each field in place, little-endian,
 * at its fixed position from handheld_layout.h. Bytes outside the fields accessed therefore stay
 * as they were read, and Raw returns the image unchanged.
 */
#include "handheld/header_image.h"

#include <algorithm>
#include <cstring>

#include "handheld/little_endian.h"
#include "handheld/utf16_field.h"

namespace quillo {

HeaderImage::HeaderImage(std::string_view file) {
  bytes_.fill(0);
  // Copies at most 208 bytes. A 100-byte file fills bytes 0 to 99 and leaves the other 108 zero
  // from the fill above.
  std::memcpy(bytes_.data(), file.data(), std::min(file.size(), kHeaderSize));
}

std::uint32_t HeaderImage::Version() const {
  return GetU32(&bytes_[kVersionPos]);
}
void HeaderImage::SetVersion(std::uint32_t value) {
  PutU32(&bytes_[kVersionPos], value);
}

std::uint16_t HeaderImage::DataStart() const {
  return GetU16(&bytes_[kDataStartPos]);
}
void HeaderImage::SetDataStart(std::uint16_t value) {
  PutU16(&bytes_[kDataStartPos], value);
}

SystemTime HeaderImage::SyncStamp() const {
  return ReadSystemTime(&bytes_[kSyncStampPos]);
}
void HeaderImage::SetSyncStamp(const SystemTime& value) {
  WriteSystemTime(&bytes_[kSyncStampPos], value);
}

std::array<std::uint8_t, kReservedSize> HeaderImage::Reserved() const {
  std::array<std::uint8_t, kReservedSize> out;
  std::memcpy(out.data(), &bytes_[kReservedPos], kReservedSize);
  return out;
}

void HeaderImage::SetReserved(const std::array<std::uint8_t, kReservedSize>& value) {
  std::memcpy(&bytes_[kReservedPos], value.data(), kReservedSize);
}

std::u16string HeaderImage::PasswordUnits() const {
  return ReadUtf16Units(&bytes_[kPasswordPos], kPasswordUnits);
}

void HeaderImage::SetPassword(std::u16string_view units) {
  // The field always keeps room for its terminator: 24 units of text at most.
  std::memset(&bytes_[kPasswordPos], 0, 2 * kPasswordUnits);
  WriteUtf16Units(&bytes_[kPasswordPos], kPasswordUnits - 1, units);
}

// Each descriptor is 12 bytes: offset as u32 at 0, record size as u16 at 4, record count as u16 at
// 6, last ID as u32 at 8. Example: transactions, at index 5, start at 120 + 12 * 5 = 180.
SectionDescriptor HeaderImage::Descriptor(Section section) const {
  const std::uint8_t* p = &bytes_[DescriptorPos(section)];
  return {GetU32(p), GetU16(p + 4), GetU16(p + 6), GetU32(p + 8)};
}

void HeaderImage::SetDescriptor(Section section, const SectionDescriptor& value) {
  std::uint8_t* p = &bytes_[DescriptorPos(section)];
  PutU32(p, value.offset);
  PutU16(p + 4, value.recordSize);
  PutU16(p + 6, value.recordCount);
  PutU32(p + 8, value.lastId);
}

std::uint32_t HeaderImage::NoteAreaOffset() const {
  return GetU32(&bytes_[kNoteAreaOffsetPos]);
}
void HeaderImage::SetNoteAreaOffset(std::uint32_t value) {
  PutU32(&bytes_[kNoteAreaOffsetPos], value);
}

}  // namespace quillo
