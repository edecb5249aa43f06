/*
 * Reads and writes fixed-width values at a byte pointer, lowest byte first. The caller must keep
 * 2, 4 or 8 bytes in bounds past the pointer.
 */
#pragma once

#include <bit>
#include <cstdint>

namespace quillo {

// The handheld file is little-endian whatever the host is: every value is
// assembled from its bytes, never copied as a host integer.

inline std::uint16_t GetU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// bit_cast keeps the two's-complement bits, so bytes FF FF FF FF give -1.
inline std::int32_t GetI32(const std::uint8_t* p) {
  return std::bit_cast<std::int32_t>(GetU32(p));
}

inline double GetF64(const std::uint8_t* p) {
  const std::uint64_t low = GetU32(p);
  const std::uint64_t high = GetU32(p + 4);
  // The first four bytes are the low word, so bytes 00 00 00 00 00 00 F0 3F give 1.0.
  return std::bit_cast<double>(low | (high << 32));
}

inline void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void PutI32(std::uint8_t* p, std::int32_t v) {
  PutU32(p, std::bit_cast<std::uint32_t>(v));
}

inline void PutF64(std::uint8_t* p, double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace quillo
