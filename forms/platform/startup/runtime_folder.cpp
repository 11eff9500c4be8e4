// SPDX-License-Identifier: MIT
#include "runtime_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>

#include "wayland_reach.h"

namespace forms {

namespace {

bool OwnFolder(const QByteArray& path, mode_t mode) {
  struct stat s {};
  return !path.isEmpty() && path.startsWith('/') && stat(path.constData(), &s) == 0 && S_ISDIR(s.st_mode) &&
         s.st_uid == geteuid() && (mode == 0 || (s.st_mode & 07777) == mode);
}

// What Qt takes as a runtime folder: the user's own, no one else's way in.
bool Private(const QByteArray& path) { return OwnFolder(path, 0700); }

// The user's home: HOME where it is the user's own (sudo may leave the caller's), else
// the one the password database gives.
QByteArray Home() {
  const QByteArray home = qgetenv("HOME");
  if (OwnFolder(home, 0)) return home;
  const passwd* entry = getpwuid(geteuid());
  return entry && OwnFolder(entry->pw_dir, 0) ? QByteArray(entry->pw_dir) : QByteArray();
}

// A folder of the program's own inside the user's cache folder, made private.
QByteArray CacheRuntimeFolder() {
  const QByteArray home = Home();
  if (home.isEmpty()) return {};
  const QByteArray cache = home + "/.cache";
  if (!OwnFolder(cache, 0) && mkdir(cache.constData(), 0700) != 0) return {};
  if (!OwnFolder(cache, 0)) return {};
  const QByteArray folder = cache + "/talvor-launch-runtime";
  if (!OwnFolder(folder, 0) && mkdir(folder.constData(), 0700) != 0) return {};
  if (OwnFolder(folder, 0) && !Private(folder)) chmod(folder.constData(), 0700);
  return Private(folder) ? folder : QByteArray();
}

}  // namespace

void GiveQtARuntimeFolder() {
  if (Private(qgetenv("XDG_RUNTIME_DIR"))) return;
  QByteArray folder = "/run/user/" + QByteArray::number(geteuid());
  if (!Private(folder)) folder = CacheRuntimeFolder();
  if (folder.isEmpty()) return;
  // libwayland finds the compositor's socket in the folder it had (su keeps the caller's).
  const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                       qgetenv("XDG_SESSION_TYPE") == "wayland" ||
                       qEnvironmentVariable("QT_QPA_PLATFORM").contains(QLatin1String("wayland"));
  const QString socket = WaylandSocketPath();
  if (wayland && !socket.isEmpty()) qputenv("WAYLAND_DISPLAY", socket.toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", folder);
}

}  // namespace forms
