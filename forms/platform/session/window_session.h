// SPDX-License-Identifier: MIT
// The window system the program runs on, asked once: X11 or Wayland, which display,
// which socket. The start-up decides it from what it checked, before Qt connects; where a
// program makes its own application (tests, benchmarks, tools) it is read off Qt's
// platform the first time it is asked once the application stands. Every later question
// of "which window system is this" is asked here.
#pragma once

#include <QString>

struct xcb_connection_t;

namespace forms {

enum class WindowSystem {
  kNone,     // a platform of Qt's own that shows no window (offscreen, minimal)
  kX11,      // Qt's xcb platform
  kWayland,  // Qt's Wayland platform
};

class Session {
 public:
  // What the start-up found: the window system Qt is sent to, its display (":1", or the
  // Wayland display as named) and, on Wayland, the socket's full path.
  static void Decide(WindowSystem system, const QString& display, const QString& socket);
  static const Session& Current();

  WindowSystem System() const { return system_; }
  bool OnX11() const { return system_ == WindowSystem::kX11; }
  bool OnWayland() const { return system_ == WindowSystem::kWayland; }
  const QString& Display() const { return display_; }
  const QString& Socket() const { return socket_; }
  // Who serves the windows, in words for a line to the user: "the X server at :1", "the
  // Wayland compositor at /run/user/1000/wayland-0".
  QString Server() const;

  // Qt's own connection to the X server, once the application stands on X11; null
  // anywhere else.
  xcb_connection_t* X11Connection() const;
  // Whether Qt's connection to the window system has broken (the server went away).
  bool ConnectionBroken() const;

 private:
  WindowSystem system_ = WindowSystem::kNone;
  QString display_;
  QString socket_;
};

}  // namespace forms
