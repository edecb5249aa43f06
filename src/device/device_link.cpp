#include "device/device_link.h"

#include "device/rapi_binding.h"
#include "device/transfer_worker.h"
#include "platform/ui_host.h"

namespace quillo {

void CloseDeviceLink() {
  RequestStopOfAllWorkers();
  // A worker may load the library only after this began: the link is closed
  // as soon as the library is there, which ends a connect still waiting.
  bool closed = false;
  while (!AllWorkersEnded()) {
    if (!closed && RapiLoaded()) {
      CeRapiUninit();
      closed = true;
    }
    CurrentUiHost().WaitForMessages(50);
  }
  if (RapiLoaded()) {
    if (!closed) CeRapiUninit();
    ReleaseRapi();
  }
}

}  // namespace quillo
