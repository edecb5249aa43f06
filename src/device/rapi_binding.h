#pragma once

#include <string>

#include "device/rapi_abi.h"

namespace quillo {

// The run-time binding to the device library. The program does not link the
// library: it loads it by name on first use and looks up its entry points by
// name, so that it starts, and says what is missing, on a machine without a
// device link. Each wrapper answers with a fixed value when the library or its
// entry point is missing.

// The file name loaded by default, looked for in the program's folder first.
inline constexpr const char* kDefaultRapiLibrary = "libquillo-rapi.so";

// $QUILLO_RAPI_LIBRARY when set (so that another device link can be plugged
// in), else kDefaultRapiLibrary.
std::string RapiLibraryName();

// True when the library is loaded, loading it when it is not (a failed load
// is tried again by the next call). A missing entry point stays empty.
bool LoadRapi();

// Whether the library is loaded now; never loads it.
bool RapiLoaded();

// The seven wrappers, named as the entry points. Unavailable answers:
// CeRapiInit and CeRapiUninit -1, CeCreateFile the invalid handle,
// CeReadFile/CeWriteFile/CeCloseHandle false, CeGetFileSize all bits set in
// both words (kRapiUnknownSize: the size is unknown).
RapiResult CeRapiInit();
RapiResult CeRapiUninit();
RapiHandle CeCreateFile(const char16_t* path, RapiDword access, RapiDword share_mode,
                        void* security, RapiDword disposition, RapiDword flags,
                        RapiHandle template_file);
RapiBool CeReadFile(RapiHandle file, void* buffer, RapiDword to_read, RapiDword* bytes_read,
                    void* overlapped);
RapiBool CeWriteFile(RapiHandle file, const void* buffer, RapiDword to_write,
                     RapiDword* bytes_written, void* overlapped);
RapiBool CeCloseHandle(RapiHandle file);
RapiDword CeGetFileSize(RapiHandle file, RapiDword* size_high);

// True unless CeRapiInit answers -1. Waits while no device is connected. Any
// other answer counts as connected: the file operations that follow tell
// whether the device is really there.
bool RapiConnected();

// Program end: when the library is loaded, calls CeRapiUninit and releases
// the library. Nothing at all when it was never loaded. Call it only when no
// transfer worker runs any more (CloseDeviceLink sees to that).
void UnloadRapi();

// Releases the library without calling into it; for CloseDeviceLink, which
// calls CeRapiUninit itself before the workers have ended.
void ReleaseRapi();

// The presence test of the sync run: loads the library by its name and
// releases it again at once. Leaves this binding's state as it was.
bool RapiLibraryPresent();

}  // namespace quillo
