/*
 * Finds a desktop window on X11 by exact title or by WM_CLASS. Each search opens its own
 * connection, walks the root's children and their children, and asks a match function per window.
 * The match functions read window properties through atoms looked up by name. Without XCB support
 * the searches return nothing.
 */
#include "platform/window_search.h"

#include <functional>
#include <vector>

#include "platform/paths.h"

#ifdef QUILLO_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace quillo {
namespace {

#ifdef QUILLO_HAVE_XCB

// Owns one XCB connection and disconnects it on destruction; it stays null when DISPLAY is empty
// or the connection reports an error.
class XConnection {
 public:
  XConnection() {
    if (EnvironmentValue("DISPLAY").empty()) return;
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_) != 0) {
      xcb_disconnect(connection_);
      connection_ = nullptr;
    }
  }
  ~XConnection() {
    if (connection_ != nullptr) xcb_disconnect(connection_);
  }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  xcb_connection_t* get() const { return connection_; }

 private:
  xcb_connection_t* connection_ = nullptr;
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  // only_if_exists is 1, so a name the server has never interned yields XCB_ATOM_NONE rather than
  // a new atom.
  auto cookie = xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::string(name).size()), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
  xcb_atom_t atom = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  free(reply);
  return atom;
}

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
  // An atom that does not exist means the window cannot carry the property, so the result is
  // empty.
  if (property == XCB_ATOM_NONE) return {};
  // The length is counted in 32-bit units, so at most 4096 bytes of the value are read.
  auto cookie = xcb_get_property(c, 0, w, property, type, 0, 1024);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
  if (reply == nullptr) return {};
  std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
  free(reply);
  return value;
}

std::vector<xcb_window_t> Children(xcb_connection_t* c, xcb_window_t w) {
  xcb_query_tree_reply_t* reply = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
  if (reply == nullptr) return {};
  const xcb_window_t* children = xcb_query_tree_children(reply);
  // The window ids are copied out before the reply is freed.
  std::vector<xcb_window_t> out(children, children + xcb_query_tree_children_length(reply));
  free(reply);
  return out;
}

// The windows a window manager may have put between the root and the
// application's top-level window: the root's children and their children.
std::optional<std::uint32_t> Search(
    const std::function<bool(xcb_connection_t*, xcb_window_t)>& match) {
  XConnection x;
  if (x.get() == nullptr) return std::nullopt;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.get())).data;
  if (screen == nullptr) return std::nullopt;
  for (const xcb_window_t top : Children(x.get(), screen->root)) {
    // A match is looked for first at the top level and then one level down, where a window
    // manager's frame may hold the application's window; deeper windows are not looked at.
    if (match(x.get(), top)) return top;
    for (const xcb_window_t child : Children(x.get(), top)) {
      if (match(x.get(), child)) return child;
    }
  }
  return std::nullopt;
}

#endif

}  // namespace

std::optional<std::uint32_t> FindWindowByTitle(const std::string& title) {
#ifdef QUILLO_HAVE_XCB
  return Search([&title](xcb_connection_t* c, xcb_window_t w) {
    const std::string net_name = Property(c, w, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"));
    // An empty or missing UTF-8 name falls back to the legacy WM_NAME.
    if (!net_name.empty()) return net_name == title;
    return Property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY) == title;
  });
#else
  (void)title;
  return std::nullopt;
#endif
}

std::optional<std::uint32_t> FindWindowByClass(const std::string& window_class) {
#ifdef QUILLO_HAVE_XCB
  return Search([&window_class](xcb_connection_t* c, xcb_window_t w) {
    // WM_CLASS holds two texts: the instance name and the class name.
    const std::string value = Property(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    const std::size_t nul = value.find('\0');
    // Without a NUL there is no class part, so the window does not match.
    if (nul == std::string::npos) return false;
    std::string klass = value.substr(nul + 1);
    if (!klass.empty() && klass.back() == '\0') klass.pop_back();
    // Either the class name or the instance name may match.
    return klass == window_class || value.substr(0, nul) == window_class;
  });
#else
  (void)window_class;
  return std::nullopt;
#endif
}

}  // namespace quillo
