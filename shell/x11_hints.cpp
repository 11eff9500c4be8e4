// SPDX-License-Identifier: MIT
#include "x11_hints.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef FORMS_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#endif

namespace forms {

#ifdef FORMS_HAVE_XCB
namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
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
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  // Qt adds its own states to what it finds on the window when it maps it.
  const std::vector<xcb_atom_t> atoms = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                         Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(atoms.size()), atoms.data());
  xcb_flush(connection);
#else
  (void)window;
#endif
}

}  // namespace forms
