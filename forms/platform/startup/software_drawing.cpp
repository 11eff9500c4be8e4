// SPDX-License-Identifier: MIT
#include "software_drawing.h"

#include <QByteArray>
#include <QtGlobal>

namespace forms {

namespace {

void SetUnlessSet(const char* variable, const char* value) {
  if (!qEnvironmentVariableIsSet(variable)) qputenv(variable, QByteArray(value));
}

}  // namespace

void DrawInSoftware() {
  // Qt's Wayland platform (6.4) loads its client buffer integration, Mesa's EGL and the
  // drivers behind it (some 14 ms), at the first paint of every window only to ask it
  // whether Qt may draw window decorations of its own; a window drawn in software is
  // handed over in shared memory either way. The program draws its own title bar where a
  // compositor leaves it to the window (desktop/wayland_decorations.h), so Qt's are never
  // wanted, and with them off Qt never loads the integration. (Naming none in
  // QT_WAYLAND_CLIENT_BUFFER_INTEGRATION spares the load as well, but Qt warns of that in
  // two lines.) A connection handed down in WAYLAND_SOCKET is the only one the program
  // has: there Qt's decorations are still how it learns who draws title bars.
  if (!qEnvironmentVariableIsSet("WAYLAND_SOCKET")) SetUnlessSet("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
  // Qt's X11 platform loads its GLX (or EGL) integration only when a window or context
  // asks for OpenGL; a raster window never does, and with none named it never will.
  SetUnlessSet("QT_XCB_GL_INTEGRATION", "none");
}

}  // namespace forms
