// SPDX-License-Identifier: MIT
#include "x11_hints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "window_session.h"

#ifdef FORMS_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>
#endif

namespace forms {

#ifdef FORMS_HAVE_XCB
namespace {

// Every atom the hints use, asked for together the first time one is needed: one round
// trip to the server for all, before the first window is mapped, and none after.
constexpr const char* kAtomNames[] = {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
                                      "_NET_WM_STATE_SKIP_PAGER", "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS"};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  static std::map<std::string, xcb_atom_t> known;
  static xcb_connection_t* askedOf = nullptr;
  if (askedOf != connection) {
    askedOf = connection;
    known.clear();
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const char* atom : kAtomNames)
      cookies.push_back(xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(atom)), atom));
    for (size_t i = 0; i < cookies.size(); ++i) {
      xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
      known[kAtomNames[i]] = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
      std::free(reply);
    }
  }
  return known.at(name);
}

std::vector<xcb_atom_t> Atoms(xcb_connection_t* connection, std::initializer_list<const char*> names) {
  std::vector<xcb_atom_t> atoms;
  for (const char* name : names) atoms.push_back(Atom(connection, name));
  return atoms;
}

xcb_connection_t* Connection() { return Session::Current().X11Connection(); }

}  // namespace
#endif

void MarkSkipTaskbar(QWidget* window) {
#ifdef FORMS_HAVE_XCB
  xcb_connection_t* connection = Connection();
  if (!connection || !window || window->isVisible()) return;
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

void OfferActions(QWidget* window, bool resizable, bool minimizable) {
#ifdef FORMS_HAVE_XCB
  xcb_connection_t* connection = Connection();
  if (!connection || !window || window->isVisible()) return;
  const auto id = static_cast<xcb_window_t>(window->winId());  // creates the native window
  // The Motif hints' fields and bits, as window managers read them.
  constexpr uint32_t kFunctions = 1, kDecorations = 2;
  constexpr uint32_t kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
  constexpr uint32_t kDecorBorder = 2, kDecorResizeHandles = 4, kDecorTitle = 8, kDecorMenu = 16;
  constexpr uint32_t kDecorMinimize = 32, kDecorMaximize = 64;
  uint32_t functions = kFuncMove | kFuncClose, decorations = kDecorBorder | kDecorTitle | kDecorMenu;
  if (resizable) {
    functions |= kFuncResize | kFuncMaximize;
    decorations |= kDecorResizeHandles | kDecorMaximize;
  }
  if (minimizable) {
    functions |= kFuncMinimize;
    decorations |= kDecorMinimize;
  }
  const uint32_t hints[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};  // flags first
  const xcb_atom_t motif = Atoms(connection, {"_MOTIF_WM_HINTS"}).front();
  // Qt writes its own when it makes the native window, and not again while the flags stay.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, hints);
  xcb_flush(connection);
#else
  (void)window;
  (void)resizable;
  (void)minimizable;
#endif
}

std::optional<QMargins> FrameExtents(const QWidget* window) {
#ifdef FORMS_HAVE_XCB
  xcb_connection_t* connection = Connection();
  if (!connection || !window || !window->windowHandle() || xcb_connection_has_error(connection)) return {};
  const auto id = static_cast<xcb_window_t>(window->windowHandle()->winId());
  const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
  std::optional<QMargins> margins;
  if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));  // left, right, top, bottom
    margins = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                       static_cast<int>(v[3]));
  }
  std::free(reply);
  return margins;
#else
  (void)window;
  return {};
#endif
}

}  // namespace forms
