#pragma once

// The call shape of the device library: the seven entry points the program
// looks up by name, their argument types and the numeric values it passes.
// The values are those of the platform the handheld link comes from, so that
// a real device link can be plugged in in place of our folder-backed one.
// Header only and standard C++ only: the device library includes it too.

#include <cstdint>

namespace quillo {

using RapiHandle = void*;
using RapiBool = std::int32_t;  // 0 false, anything else true
using RapiDword = std::uint32_t;
using RapiResult = std::int32_t;  // 0 success, negative failure

// The handle value that means "no file".
inline RapiHandle InvalidRapiHandle() {
  return reinterpret_cast<RapiHandle>(std::intptr_t{-1});
}

inline constexpr RapiResult kRapiOk = 0;
inline constexpr RapiResult kRapiFail = static_cast<RapiResult>(0x80004005u);

// Access rights.
inline constexpr RapiDword kRapiGenericRead = 0x80000000u;
inline constexpr RapiDword kRapiGenericWrite = 0x40000000u;

// Share modes.
inline constexpr RapiDword kRapiShareRead = 0x00000001u;
inline constexpr RapiDword kRapiShareWrite = 0x00000002u;

// Creation dispositions.
inline constexpr RapiDword kRapiCreateNew = 1;
inline constexpr RapiDword kRapiCreateAlways = 2;
inline constexpr RapiDword kRapiOpenExisting = 3;
inline constexpr RapiDword kRapiOpenAlways = 4;

// CeGetFileSize's answer, in both words, when it cannot tell the size.
inline constexpr RapiDword kRapiUnknownSize = 0xFFFFFFFFu;
inline constexpr RapiDword kRapiTruncateExisting = 5;

// File attributes.
inline constexpr RapiDword kRapiAttributeNormal = 0x00000080u;

// The longest device path, in UTF-16 code units without the terminator.
inline constexpr int kMaxDevicePath = 260;

extern "C" {
using CeRapiInitFn = RapiResult();
using CeRapiUninitFn = RapiResult();
using CeCreateFileFn = RapiHandle(const char16_t* path, RapiDword access, RapiDword share_mode,
                                  void* security, RapiDword disposition, RapiDword flags,
                                  RapiHandle template_file);
using CeReadFileFn = RapiBool(RapiHandle file, void* buffer, RapiDword to_read,
                              RapiDword* bytes_read, void* overlapped);
using CeWriteFileFn = RapiBool(RapiHandle file, const void* buffer, RapiDword to_write,
                               RapiDword* bytes_written, void* overlapped);
using CeCloseHandleFn = RapiBool(RapiHandle file);
using CeGetFileSizeFn = RapiDword(RapiHandle file, RapiDword* size_high);
}

}  // namespace quillo
