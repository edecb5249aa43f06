/*
 * Keeps one process-wide Binding of the device library behind a mutex. LoadRapi fills it once,
 * each Ce* wrapper fetches its entry point through EntryPoint, which loads on demand, and
 * ReleaseRapi resets it to empty. The lock covers only loading, resetting and fetching a pointer,
 * never a call into the library. A CeRapiInit left waiting on one thread therefore does not block
 * CeRapiUninit or RapiLoaded on another.
 */
#include "device/rapi_binding.h"

#include <memory>
#include <mutex>

#include "platform/dynamic_library.h"
#include "platform/paths.h"

namespace quillo {
namespace {

// A non-null library marks a finished load. Any of the function pointers may still be nullptr when
// the library lacks that entry.
struct Binding {
  std::unique_ptr<DynamicLibrary> library;
  CeRapiInitFn* init = nullptr;
  CeRapiUninitFn* uninit = nullptr;
  CeCreateFileFn* create_file = nullptr;
  CeReadFileFn* read_file = nullptr;
  CeWriteFileFn* write_file = nullptr;
  CeCloseHandleFn* close_handle = nullptr;
  CeGetFileSizeFn* get_file_size = nullptr;
};

// The binding is loaded once by the first worker and read by the workers
// after; the lock keeps a worker left waiting from an earlier run and the
// worker of the next one from ever seeing half a load.
std::mutex& BindingMutex() {
  static std::mutex mutex;
  return mutex;
}

Binding& TheBinding() {
  static Binding binding;
  return binding;
}

// The entry point `member` of the loaded library, or nullptr when the library
// cannot be loaded or lacks it.
template <typename Function>
Function* EntryPoint(Function* Binding::*member) {
  // LoadRapi takes and releases the same non-recursive mutex, so it must run before the lock below
  // is taken.
  if (!LoadRapi()) return nullptr;
  std::lock_guard lock(BindingMutex());
  return TheBinding().*member;
}

}  // namespace

std::string RapiLibraryName() {
  std::string name = EnvironmentValue("QUILLO_RAPI_LIBRARY");
  return name.empty() ? std::string(kDefaultRapiLibrary) : name;
}

bool LoadRapi() {
  std::lock_guard lock(BindingMutex());
  Binding& binding = TheBinding();
  if (binding.library) return true;
  auto library = DynamicLibrary::Load(RapiLibraryName());
  if (!library) return false;
  binding.init = library->Entry<CeRapiInitFn>("CeRapiInit");
  binding.uninit = library->Entry<CeRapiUninitFn>("CeRapiUninit");
  binding.create_file = library->Entry<CeCreateFileFn>("CeCreateFile");
  binding.read_file = library->Entry<CeReadFileFn>("CeReadFile");
  binding.write_file = library->Entry<CeWriteFileFn>("CeWriteFile");
  binding.close_handle = library->Entry<CeCloseHandleFn>("CeCloseHandle");
  binding.get_file_size = library->Entry<CeGetFileSizeFn>("CeGetFileSize");
  // The library is stored last, after its entry points, and the whole fill runs under the lock, so
  // no reader sees library set with pointers still unfilled.
  binding.library = std::move(library);
  return true;
}

bool RapiLoaded() {
  std::lock_guard lock(BindingMutex());
  return TheBinding().library != nullptr;
}

RapiResult CeRapiInit() {
  auto* entry = EntryPoint(&Binding::init);
  return entry != nullptr ? entry() : -1;
}

RapiResult CeRapiUninit() {
  auto* entry = EntryPoint(&Binding::uninit);
  return entry != nullptr ? entry() : -1;
}

RapiHandle CeCreateFile(const char16_t* path, RapiDword access, RapiDword share_mode,
                        void* security, RapiDword disposition, RapiDword flags,
                        RapiHandle template_file) {
  auto* entry = EntryPoint(&Binding::create_file);
  if (entry == nullptr) return InvalidRapiHandle();
  return entry(path, access, share_mode, security, disposition, flags, template_file);
}

RapiBool CeReadFile(RapiHandle file, void* buffer, RapiDword to_read, RapiDword* bytes_read,
                    void* overlapped) {
  auto* entry = EntryPoint(&Binding::read_file);
  return entry != nullptr ? entry(file, buffer, to_read, bytes_read, overlapped) : 0;
}

RapiBool CeWriteFile(RapiHandle file, const void* buffer, RapiDword to_write,
                     RapiDword* bytes_written, void* overlapped) {
  auto* entry = EntryPoint(&Binding::write_file);
  return entry != nullptr ? entry(file, buffer, to_write, bytes_written, overlapped) : 0;
}

RapiBool CeCloseHandle(RapiHandle file) {
  auto* entry = EntryPoint(&Binding::close_handle);
  return entry != nullptr ? entry(file) : 0;
}

RapiDword CeGetFileSize(RapiHandle file, RapiDword* size_high) {
  auto* entry = EntryPoint(&Binding::get_file_size);
  if (entry != nullptr) return entry(file, size_high);
  // Without the entry point both words report the unknown size; TReceive tests for this and then
  // copies up to a clean end of file instead.
  if (size_high != nullptr) *size_high = kRapiUnknownSize;
  return kRapiUnknownSize;
}

bool RapiConnected() {
  // Only -1, which is also the answer when the library or entry point is missing, counts as not
  // connected.
  return CeRapiInit() != -1;
}

void UnloadRapi() {
  if (!RapiLoaded()) return;
  CeRapiUninit();
  ReleaseRapi();
}

void ReleaseRapi() {
  std::lock_guard lock(BindingMutex());
  // Assigning an empty Binding drops the library object and clears every entry point in one step
  // under the lock.
  TheBinding() = Binding{};
}

bool RapiLibraryPresent() {
  // The library loaded here is a temporary released at the end of the statement; the shared
  // Binding is not touched.
  return DynamicLibrary::Load(RapiLibraryName()) != nullptr;
}

}  // namespace quillo
