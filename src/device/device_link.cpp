#include "device/device_link.h"

#include "device/rapi_binding.h"
#include "device/transfer_worker.h"

namespace quillo {

void CloseDeviceLink() {
  RequestStopOfAllWorkers();
  const bool loaded = RapiLoaded();
  if (loaded) CeRapiUninit();
  WaitForAllWorkers();
  if (loaded) {
    ReleaseRapi();
  } else {
    UnloadRapi();  // a worker may have loaded it meanwhile
  }
}

}  // namespace quillo
