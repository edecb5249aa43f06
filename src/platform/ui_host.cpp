#include "platform/ui_host.h"

#include "platform/scripted_ui_host.h"

namespace quillo {
namespace {

UiHost* g_current = nullptr;

// Used when no window and no script is installed: every box is answered with
// its default button (No for a question), the password prompt is cancelled,
// and worker hand-overs are served by the waiting loops as usual.
ScriptedUiHost& HeadlessHost() {
  static ScriptedUiHost host;
  return host;
}

}  // namespace

UiHost& CurrentUiHost() {
  return g_current != nullptr ? *g_current : HeadlessHost();
}

void SetCurrentUiHost(UiHost* host) {
  g_current = host;
}

}  // namespace quillo
