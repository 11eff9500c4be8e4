// SPDX-License-Identifier: MIT
#include "runtime_folder.h"

#include <pwd.h>
#include <unistd.h>
#include <QByteArray>
#include <QStringList>
#include <optional>

#include "opened_folder.h"
#include "user_line.h"
#include "wayland_reach.h"

namespace forms {

namespace {

QString Local(const QByteArray& text) { return QString::fromLocal8Bit(text); }

// The user's home: the folder HOME names where it is the user's own (su and sudo may leave
// the caller's), else the one the password database gives. Either may be a link to it.
std::optional<OpenedFolder> Home(QStringList& causes) {
  const QByteArray named = qgetenv("HOME");
  QString why;
  if (named.startsWith('/')) {
    OpenedFolder home = OpenedFolder::At(named, true, QStringLiteral("HOME=") + Local(named));
    if (home.Own()) return home;
    why = home.Why();
  } else {
    why = named.isEmpty() ? QStringLiteral("HOME is not set")
                          : QStringLiteral("HOME=%1 is not a full path").arg(Local(named));
  }
  const passwd* entry = getpwuid(geteuid());
  if (entry && entry->pw_dir && entry->pw_dir[0] == '/') {
    OpenedFolder home = OpenedFolder::At(
        entry->pw_dir, true, QStringLiteral("the password database's home, %1,").arg(Local(entry->pw_dir)));
    if (home.Own()) return home;
    causes << why << home.Why();
  } else {
    causes << why << QStringLiteral("the password database gives no home");
  }
  return std::nullopt;
}

// The program's own private folder in the user's cache folder: each step opened, or made,
// in the one before, never through a link, and its mode set only on the user's own. Its
// path, or empty, with the cause told in CAUSES.
QByteArray CacheRuntimeFolder(QStringList& causes) {
  const std::optional<OpenedFolder> home = Home(causes);
  if (!home) return {};
  const OpenedFolder cache = home->In(".cache", true);
  if (!cache.Own()) {
    causes << cache.Why();
    return {};
  }
  OpenedFolder folder = cache.In("talvor-launch-runtime", true);
  if (!folder.MakePrivate()) {
    causes << folder.Why();
    return {};
  }
  // Qt looks the path up again: the one with no link on the way.
  return folder.RealPath();
}

}  // namespace

bool GiveQtARuntimeFolder() {
  QStringList causes;
  const QByteArray named = qgetenv("XDG_RUNTIME_DIR");
  if (named.isEmpty()) {
    causes << QStringLiteral("XDG_RUNTIME_DIR is not set");
  } else if (!named.startsWith('/')) {
    causes << QStringLiteral("XDG_RUNTIME_DIR=%1 is not a full path").arg(Local(named));
  } else {
    const OpenedFolder given =
        OpenedFolder::At(named, false, QStringLiteral("XDG_RUNTIME_DIR=") + Local(named));
    if (given.Private()) return true;
    causes << given.Why();
  }
  QByteArray folder = "/run/user/" + QByteArray::number(geteuid());
  if (const OpenedFolder session = OpenedFolder::At(folder, false); !session.Private()) {
    causes << session.Why();
    folder = CacheRuntimeFolder(causes);
  }
  if (folder.isEmpty()) {
    TellUser(QStringLiteral("cannot start: no private runtime folder of yours: ") +
             causes.join(QStringLiteral("; ")));
    return false;
  }
  // libwayland finds the compositor's socket in the folder it had (su keeps the caller's).
  const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                       qgetenv("XDG_SESSION_TYPE") == "wayland" ||
                       qEnvironmentVariable("QT_QPA_PLATFORM").contains(QLatin1String("wayland"));
  const QString socket = WaylandSocketPath();
  if (wayland && !socket.isEmpty()) qputenv("WAYLAND_DISPLAY", socket.toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", folder);
  return true;
}

}  // namespace forms
