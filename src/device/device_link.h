#pragma once

namespace quillo {

// Program end for the device link, on the UI thread: asks every transfer
// worker to stop, closes the link (CeRapiUninit, which ends a connect still
// waiting for a device) when the library is loaded, waits, processing UI
// messages, until every worker has ended and delivered its notification,
// then releases the library. Without a loaded library and without workers it
// does nothing at all.
//
// Whatever a worker's notification touches must still exist when this runs.
void CloseDeviceLink();

// Calls CloseDeviceLink when it goes; main() holds one for the program's life.
class DeviceLinkScope {
 public:
  DeviceLinkScope() = default;
  ~DeviceLinkScope() { CloseDeviceLink(); }
  DeviceLinkScope(const DeviceLinkScope&) = delete;
  DeviceLinkScope& operator=(const DeviceLinkScope&) = delete;
};

}  // namespace quillo
