// SPDX-License-Identifier: MIT
#include "handed_down_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <QByteArray>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace forms {

namespace {

// What a descriptor that is no socket is open on, for the line.
QString Kind(mode_t mode) {
  if (S_ISREG(mode)) return QStringLiteral("a file");
  if (S_ISDIR(mode)) return QStringLiteral("a folder");
  if (S_ISFIFO(mode)) return QStringLiteral("a pipe");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
  return QStringLiteral("something other than a socket");
}

}  // namespace

std::optional<int> HandedDownDescriptor(const QString& value) {
  const QByteArray text = value.toLocal8Bit();
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an older error would otherwise be taken
  // for this one.
  errno = 0;
  const long number = std::strtol(text.constData(), &end, 10);
  // "7" passes; "7x" leaves end at the x, and an empty text leaves it at the start. The INT_MAX
  // test keeps the cast below from changing the number.
  if (errno != 0 || end == text.constData() || *end != '\0' || number < 0 || number > INT_MAX)
    return std::nullopt;
  return static_cast<int>(number);
}

// Each check rests on the one before: a number, an open descriptor, a socket, of the right kind,
// connected, not hung up. The first to fail gives the reason. The descriptor is neither read nor
// closed, so it is left as it was for libwayland.
std::optional<QString> HandedDownRefusal(const QString& value) {
  const QString named = QStringLiteral("WAYLAND_SOCKET=") + value;
  const std::optional<int> fd = HandedDownDescriptor(value);
  if (!fd) return named + QStringLiteral(" is not a descriptor number");
  struct stat s {};
  if (fstat(*fd, &s) != 0)
    return named + QStringLiteral(" names no open descriptor: the Wayland connection handed down is gone");
  if (!S_ISSOCK(s.st_mode))
    return QStringLiteral("%1 is open on %2, not on a connection to a Wayland compositor")
        .arg(named, Kind(s.st_mode));
  int domain = 0, type = 0;
  socklen_t size = sizeof domain;
  // getsockopt writes the length back into size, so it is set again before the second call.
  const bool known = getsockopt(*fd, SOL_SOCKET, SO_DOMAIN, &domain, &size) == 0 &&
                     (size = sizeof type, getsockopt(*fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0);
  if (!known || domain != AF_UNIX || type != SOCK_STREAM)
    return named +
           QStringLiteral(" is a socket of another kind than a Wayland connection (a local stream socket)");
  sockaddr_un peer{};
  size = sizeof peer;
  if (getpeername(*fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0)
    return named + QStringLiteral(" is a socket connected to nothing");
  if (FarEndClosed(*fd)) return named + QStringLiteral(" is a connection the compositor has closed");
  return std::nullopt;
}

bool FarEndClosed(int descriptor) {
  // The timeout of 0 makes poll report the present state without waiting. POLLRDHUP has to be
  // asked for; POLLHUP and POLLERR are reported regardless.
  pollfd watch{descriptor, POLLRDHUP, 0};
  return poll(&watch, 1, 0) == 1 && (watch.revents & (POLLHUP | POLLRDHUP | POLLERR));
}

QString HandedDownPeerPath(int descriptor) {
  sockaddr_un peer{};
  socklen_t size = sizeof peer;
  // An unnamed peer, such as a socket pair's, returns a size that ends before sun_path. A first
  // byte of zero marks an abstract name, which is no path in the filesystem.
  if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &size) != 0 || peer.sun_family != AF_UNIX ||
      size <= offsetof(sockaddr_un, sun_path) || peer.sun_path[0] == '\0')
    return {};
  return QString::fromLocal8Bit(
      peer.sun_path, static_cast<qsizetype>(strnlen(peer.sun_path, size - offsetof(sockaddr_un, sun_path))));
}

}  // namespace forms
