#pragma once

#include <optional>
#include <string>

namespace quillo::devicelib {

// The folder that holds the device's storage: $QUILLO_DEVICE_ROOT when set,
// else the folder "quillo-sync/device" in the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share). Without a trailing delimiter.
std::string DeviceRoot();

// The device counts as connected while its root folder exists.
bool DeviceConnected();

// The local path of a device path: "\My Documents\LARKF.DAT" is
// ROOT/My Documents/LARKF.DAT. Nothing for a path that is not absolute, is
// longer than the device allows, is not valid UTF-16, or has an empty, "." or
// ".." part or a '/' in a part (it could leave the device's folder).
std::optional<std::string> LocalPathOf(const char16_t* device_path);

}  // namespace quillo::devicelib
