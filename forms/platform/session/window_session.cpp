// SPDX-License-Identifier: MIT
#include "window_session.h"

#include <QGuiApplication>
#include <optional>

#ifdef FORMS_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace forms {

namespace {

// Keeps one answer for the whole process to the question of which window system it runs on.
// Session::Decide writes it and Session::Current hands it out; where none is stored and the
// application stands, Current first derives one from Qt's platform name, by way of the same
// Decide. Server and the X11 queries then work from the fields stored.
std::optional<Session>& Decided() {
  static std::optional<Session> decided;
  return decided;
}

// For a program that made its application itself: what Qt's platform is.
Session ReadOffQt() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("xcb"))
    Session::Decide(WindowSystem::kX11, qEnvironmentVariable("DISPLAY"), {});
  else if (platform.startsWith(QLatin1String("wayland")))
    Session::Decide(WindowSystem::kWayland, qEnvironmentVariable("WAYLAND_DISPLAY"), {});
  else
    Session::Decide(WindowSystem::kNone, platform, {});
  return *Decided();
}

}  // namespace

void Session::Decide(WindowSystem system, const QString& display, const QString& socket) {
  Session session;
  session.system_ = system;
  session.display_ = display;
  session.socket_ = socket;
  // A second call overwrites the value in place, so references Current gave out earlier read the
  // new answer.
  Decided() = session;
}

const Session& Session::Current() {
  if (Decided()) return *Decided();
  static const Session undecided;  // asked before any application stands
  // Nothing is stored on this path, so an early question does not settle the answer as kNone.
  if (!qGuiApp) return undecided;
  ReadOffQt();
  return *Decided();
}

QString Session::Server() const {
  switch (system_) {
    case WindowSystem::kX11: return QStringLiteral("the X server at %1").arg(display_);
    case WindowSystem::kWayland:
      return QStringLiteral("the Wayland compositor at %1").arg(socket_.isEmpty() ? display_ : socket_);
    case WindowSystem::kNone: break;
  }
  return QStringLiteral("Qt's %1 platform").arg(display_);
}

xcb_connection_t* Session::X11Connection() const {
#ifdef FORMS_HAVE_XCB
  if (!OnX11() || !qGuiApp) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
#else
  return nullptr;
#endif
}

bool Session::ConnectionBroken() const {
#ifdef FORMS_HAVE_XCB
  xcb_connection_t* connection = X11Connection();
  // A null connection, as anywhere but on X11, counts as not broken.
  return connection && xcb_connection_has_error(connection) != 0;
#else
  return false;
#endif
}

}  // namespace forms
