// SPDX-License-Identifier: MIT
#include "window_system.h"

#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>
#include <optional>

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

// Qt skips a platform whose plugin is not installed (qt6-wayland is only recommended).
bool PluginInstalled(const QString& platform) {
  if (!IsWayland(platform) || Set("QT_QPA_PLATFORM_PLUGIN_PATH") || Set("QT_PLUGIN_PATH")) return true;
  const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
  return !plugins.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

std::optional<QString> X11Cause(bool named) {
  if (!Set("DISPLAY")) {
    if (!Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM"))
      return QStringLiteral("no display available (is DISPLAY set?)");
    return named ? QStringLiteral("QT_QPA_PLATFORM asks for X11 (xcb), but DISPLAY is not set")
                 : QStringLiteral("no X display either: DISPLAY is not set");
  }
  return X11Refusal();
}

}  // namespace

bool CheckWindowSystem() {
  HoldWaylandLog();
  const QStringList platforms = PlatformsQtTries();
  QStringList causes;
  for (const QString& entry : platforms) {
    const QString platform = entry.section(u':', 0, 0);
    std::optional<QString> cause;
    if (platform == QLatin1String("xcb"))
      cause = X11Cause(Set("QT_QPA_PLATFORM"));
    else if (IsWayland(platform) && PluginInstalled(platform))
      cause = WaylandRefusal();
    else if (IsWayland(platform))
      continue;
    else {
      Session::Decide(WindowSystem::kNone, platform, {});
      return true;  // a platform of Qt's own (offscreen, vnc...): Qt says what it makes of it
    }
    if (!cause) {
      // Straight to the first that takes the program, not through Qt's complaints of those before.
      if (!causes.isEmpty()) qputenv("QT_QPA_PLATFORM", entry.toUtf8());
      if (IsWayland(platform))
        Session::Decide(WindowSystem::kWayland, qEnvironmentVariable("WAYLAND_DISPLAY"), WaylandSocketPath());
      else
        Session::Decide(WindowSystem::kX11, qEnvironmentVariable("DISPLAY"), {});
      return true;
    }
    causes.append(*cause);
  }
  if (causes.isEmpty()) return true;  // what is left is Qt's to say (no platform at all)
  TellUser(QStringLiteral("cannot start: ") + causes.join(QStringLiteral("; ")));
  return false;
}

void CheckQtsConnection() {
  ReleaseX11Check();
  if (Session::Current().OnWayland() && WaylandClosedQtsConnection()) CannotStart(WaylandWentAway());
}

}  // namespace forms
