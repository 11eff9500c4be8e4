// SPDX-License-Identifier: MIT
// Whether a Wayland compositor takes the program, asked on a connection of our own before
// Qt makes its own: Qt 6.4 goes on with a connection the compositor has closed and crashes
// on the first window it makes (no compositor bound), or ends the process without a word.
#pragma once

#include <QString>
#include <optional>

namespace forms {

// From now on libwayland's own lines (it prints them itself, "error: ..." on standard
// error) go through Qt's messages like Qt's: held back until the program stands.
void HoldWaylandLog();

// The socket libwayland connects to: WAYLAND_DISPLAY (wayland-0 when unset) in
// XDG_RUNTIME_DIR, or WAYLAND_DISPLAY itself when it is a full path. Empty when it is a
// name and XDG_RUNTIME_DIR does not say where.
QString WaylandSocketPath();

// Nothing when the compositor answers and offers what a window needs; otherwise why the
// program cannot start there, in words for the user. A compositor that sends nothing for
// kSilenceLimit does not answer. A connection handed down in WAYLAND_SOCKET is checked on
// the descriptor alone (handed_down_socket.h); a stale one is unset, so that nothing
// later takes it.
std::optional<QString> WaylandRefusal();

// The compositor that took the program, as the session names it: the display as named
// and the socket's full path; for a connection handed down, "WAYLAND_SOCKET=N" and the
// path the compositor listens on, where the connection was made to one by name.
struct WaylandEndpoint {
  QString display;
  QString socket;
};
WaylandEndpoint WaylandReached();

// Once the application stands on Wayland: whether the compositor has closed Qt's own
// connection (it may go between our question and Qt's), the one to the session's socket
// or the one handed down. Qt 6.4 would go on without a compositor bound and crash on its
// first window.
bool WaylandClosedQtsConnection();

}  // namespace forms
