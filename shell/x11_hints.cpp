// SPDX-License-Identifier: MIT
#include "x11_hints.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef FORMS_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>
#endif

namespace forms {

#ifdef FORMS_HAVE_XCB
namespace {

// The atoms of these names, asked for together: one round trip to the server for all.
std::vector<xcb_atom_t> Atoms(xcb_connection_t* connection, std::initializer_list<const char*> names) {
  std::vector<xcb_intern_atom_cookie_t> cookies;
  for (const char* name : names)
    cookies.push_back(xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name));
  std::vector<xcb_atom_t> atoms;
  for (const xcb_intern_atom_cookie_t& cookie : cookies) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    atoms.push_back(reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE));
    std::free(reply);
  }
  return atoms;
}

}  // namespace
#endif

void MarkSkipTaskbar(QWidget* window) {
#ifdef FORMS_HAVE_XCB
  if (QGuiApplication::platformName() != "xcb" || !window || window->isVisible()) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  const auto id = static_cast<xcb_window_t>(window->winId());  // creates the native window
  const std::vector<xcb_atom_t> atoms =
      Atoms(connection, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
  // Qt adds its own states to what it finds on the window when it maps it.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms[0], XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(atoms.size() - 1), atoms.data() + 1);
  xcb_flush(connection);
#else
  (void)window;
#endif
}

}  // namespace forms
