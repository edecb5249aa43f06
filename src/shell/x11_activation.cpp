/*
 * Asks the X11 window manager to activate a window by sending a _NET_ACTIVE_WINDOW client message
 * to the root window over a short-lived XCB connection; without XCB support the function does
 * nothing.
 */
#include "shell/x11_activation.h"

#include <cstdlib>
#include <cstring>

#ifdef QUILLO_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace quillo {

void ActivateX11Window(std::uint32_t window) {
#ifdef QUILLO_HAVE_XCB
  const char* display = std::getenv("DISPLAY");
  // An unset or empty DISPLAY returns before any connection is tried.
  if (display == nullptr || *display == '\0') return;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  // xcb_connect returns a connection object even when it fails, so it is disconnected on both
  // paths.
  if (xcb_connection_has_error(c) == 0) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const char name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    if (screen != nullptr && atom != nullptr) {
      // The window manager's activation request: source 2 (a pager-like
      // request that managers honour), no timestamp.
      xcb_client_message_event_t event{};
      event.response_type = XCB_CLIENT_MESSAGE;
      event.format = 32;
      event.window = window;
      event.type = atom->atom;
      event.data.data32[0] = 2;
      xcb_send_event(c, 0, screen->root,
                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                     reinterpret_cast<const char*>(&event));
      // Mapping also shows a window that is currently unmapped, and the flush sends both requests
      // before the disconnect.
      xcb_map_window(c, window);
      xcb_flush(c);
    }
    // The atom reply is allocated by XCB and released with free, which also accepts null when the
    // lookup failed.
    std::free(atom);
  }
  xcb_disconnect(c);
#else
  (void)window;
#endif
}

}  // namespace quillo
