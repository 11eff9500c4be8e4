// SPDX-License-Identifier: MIT
#include "window_system.h"

#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "process_exit.h"
#include "qt_messages.h"
#include "user_line.h"
#include "wayland_reach.h"
#include "window_session.h"
#include "x11_reach.h"

namespace forms {

namespace {

bool Set(const char* variable) { return !qEnvironmentVariableIsEmpty(variable); }

// Qt 6.4's own choice: QT_QPA_PLATFORM's list in order (each "name" or "name:options"),
// else Wayland first wherever a Wayland session shows (WAYLAND_DISPLAY, or
// XDG_SESSION_TYPE=wayland) and X11 after it.
QStringList PlatformsQtTries() {
  if (Set("QT_QPA_PLATFORM")) return qEnvironmentVariable("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts);
  if (Set("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland") return {"wayland", "xcb"};
  return {"xcb"};
}

bool IsWayland(const QString& platform) { return platform.startsWith(QLatin1String("wayland")); }

// Qt's platforms that show no window the program's windows can be: none at all
// (offscreen, minimal), or one screen's pixels without a window system, with no frame,
// no placement, no way to move or close a window (a framebuffer, a display driven
// directly, a VNC viewer's). A run there waits for ever for a click no one can give.
bool ShowsNoWindow(const QString& platform) {
  static const QStringList kinds{"offscreen", "minimal",      "minimalegl", "linuxfb",
                                 "eglfs",     "vkkhrdisplay", "vnc",        "bsdfb"};
  return kinds.contains(platform);
}

// ENTRY is QT_QPA_PLATFORM's, as written ("name" or "name:options").
QString NoWindowCause(const QString& entry) {
  const QString platform = entry.section(u':', 0, 0);
  const QString named = qEnvironmentVariable("QT_QPA_PLATFORM") == entry
                            ? QStringLiteral("QT_QPA_PLATFORM=%1").arg(platform)
                            : QStringLiteral("%1 in QT_QPA_PLATFORM").arg(platform);
  return named + QStringLiteral(" shows no window the program can use");
}

// Qt skips a platform whose plugin is not installed (qt6-wayland is only recommended).
bool PluginInstalled(const QString& platform) {
  if (!IsWayland(platform) || Set("QT_QPA_PLATFORM_PLUGIN_PATH") || Set("QT_PLUGIN_PATH")) return true;
  const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
  return !plugins.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

// CAUSES are those of the platforms tried before, for the line where the X server does not
// answer.
std::optional<QString> X11Cause(bool named, const QStringList& causes) {
  if (!Set("DISPLAY")) {
    if (!Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM") && causes.isEmpty())
      return QStringLiteral("no display available (is DISPLAY set?)");
    return named ? QStringLiteral("QT_QPA_PLATFORM asks for X11 (xcb), but DISPLAY is not set")
                 : QStringLiteral("no X display either: DISPLAY is not set");
  }
  return X11Refusal([&causes](const QString& cause) {
    LeaveProcess(1,
                 QStringLiteral("cannot start: ") + (causes + QStringList{cause}).join(QStringLiteral("; ")));
  });
}

}  // namespace

bool CheckWindowSystem() {
  HoldWaylandLog();
  const QStringList platforms = PlatformsQtTries();
  QStringList causes;
  for (const QString& entry : platforms) {
    // Qt finds a platform's plugin by its name in any case ("XCB" is xcb).
    const QString platform = entry.section(u':', 0, 0).toLower();
    std::optional<QString> cause;
    if (platform == QLatin1String("xcb"))
      cause = X11Cause(Set("QT_QPA_PLATFORM"), causes);
    else if (IsWayland(platform) && PluginInstalled(platform))
      cause = WaylandRefusal();
    else if (IsWayland(platform))
      continue;
    else if (ShowsNoWindow(platform))
      cause = NoWindowCause(entry);
    else {
      Session::Decide(WindowSystem::kNone, platform, {});
      return true;  // a platform Qt may not have: Qt says what it makes of it
    }
    if (!cause) {
      // Straight to the first that takes the program, not through Qt's complaints of those before.
      if (!causes.isEmpty()) qputenv("QT_QPA_PLATFORM", entry.toUtf8());
      if (IsWayland(platform)) {
        const WaylandEndpoint reached = WaylandReached();
        Session::Decide(WindowSystem::kWayland, reached.display, reached.socket);
      } else
        Session::Decide(WindowSystem::kX11, qEnvironmentVariable("DISPLAY"), {});
      return true;
    }
    causes.append(*cause);
  }
  if (causes.isEmpty()) {  // what is left is Qt's to say (no platform at all)
    Session::Decide(WindowSystem::kNone, qEnvironmentVariable("QT_QPA_PLATFORM"), {});
    return true;
  }
  if (std::any_of(platforms.begin(), platforms.end(),
                  [](const QString& entry) { return ShowsNoWindow(entry.section(u':', 0, 0).toLower()); }))
    causes.append(QStringLiteral("it runs on X11 (xcb) or Wayland (wayland)"));  // once, after them all
  TellUser(QStringLiteral("cannot start: ") + causes.join(QStringLiteral("; ")));
  return false;
}

void CheckQtsConnection() {
  ReleaseX11Check();
  if (Session::Current().OnWayland() && WaylandClosedQtsConnection())
    CannotStart(Session::Current().Server() + QStringLiteral(" went away as the program started"));
}

}  // namespace forms
