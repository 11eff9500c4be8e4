// SPDX-License-Identifier: MIT
#include "wayland_reach.h"

#include <QByteArray>
#include <QDir>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "handed_down_socket.h"
#include "window_session.h"

#ifdef FORMS_HAVE_WAYLAND
#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <wayland-client.h>

#include "silence_limit.h"
#include "wayland_roundtrip.h"
#endif

namespace forms {

namespace {

// Asks a Wayland compositor, before Qt connects, whether it takes the program, and later whether
// Qt's own connection still stands. HoldWaylandLog sends libwayland's lines through LogLine;
// WaylandRefusal then checks the descriptor named in WAYLAND_SOCKET or makes a short connection of
// its own. What it leaves in HandedDown decides the branch WaylandReached and
// WaylandClosedQtsConnection take, so both belong after it. Without FORMS_HAVE_WAYLAND no
// compositor is asked, and a path that resolves counts as accepted.
bool Set(const char* variable) { return !qEnvironmentVariableIsEmpty(variable); }

QString DisplayName() {
  return Set("WAYLAND_DISPLAY") ? qEnvironmentVariable("WAYLAND_DISPLAY") : QStringLiteral("wayland-0");
}

// The descriptor of the connection handed down in WAYLAND_SOCKET, once it is found sound:
// Qt's connection, once Qt has taken it.
std::optional<int>& HandedDown() {
  static std::optional<int> descriptor;
  return descriptor;
}

// Where the compositor's socket is most likely, for su and sudo: the runtime folder of the
// user who called them.
QString SuggestedPath() {
  // SUDO_UID=1000 with no WAYLAND_DISPLAY gives /run/user/1000/wayland-0. Where SUDO_UID is unset,
  // the word UID stays in the path for the user to fill in.
  const QByteArray uid = qgetenv("SUDO_UID");
  return QStringLiteral("/run/user/%1/%2")
      .arg(uid.isEmpty() ? QStringLiteral("UID") : QString::fromLatin1(uid), DisplayName());
}

#ifdef FORMS_HAVE_WAYLAND

// While the program asks on its own connection, libwayland's lines are its answer and
// are dropped here (the program says why in its own words); after that they are Qt's.
struct LogState {
  std::mutex lock;
  bool probing = false;
};
LogState& Log() {
  static auto* state = new LogState;  // never destroyed: libwayland logs until the end
  return *state;
}

void LogLine(const char* format, va_list args) {
  char text[512];
  // Text beyond 511 bytes is cut, with the terminator kept.
  std::vsnprintf(text, sizeof text, format, args);
  QString line = QString::fromLocal8Bit(text).trimmed();
  {
    // Released before qWarning, so that a message handler which logs through libwayland again does
    // not meet its own lock.
    const std::lock_guard guard(Log().lock);
    if (Log().probing) return;
  }
  if (line.startsWith(QLatin1String("error: "))) line.remove(0, 7);
  qWarning("libwayland: %s", qPrintable(line));
}

struct Globals {
  bool compositor = false;
  bool shm = false;
};

void Global(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, "wl_compositor") == 0) globals->compositor = true;
  if (std::strcmp(interface, "wl_shm") == 0) globals->shm = true;
}
// Does nothing, but must be there: libwayland aborts on an event whose listener entry is null.
void GlobalRemoved(void*, wl_registry*, uint32_t) {}
constexpr wl_registry_listener kRegistryListener{Global, GlobalRemoved};

std::optional<QString> AskCompositor(const QString& path) {
  // Given no name, libwayland works out the socket from the environment itself. `path` serves only
  // the messages, so WaylandSocketPath must follow the same rules.
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    return QStringLiteral("no Wayland compositor at %1 (%2)")
        .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  std::optional<QString> refusal;
  // The compositor handles requests in order, so once the sync is answered the registry's globals
  // have been announced. Before that, a false flag in `globals` proves nothing.
  const RoundtripEnd end = AwaitRoundtrip(display, kSilenceLimit);
  if (end.outcome == RoundtripEnd::kSilent) {
    refusal = QStringLiteral("the Wayland compositor at %1 does not answer").arg(path);
  } else if (end.outcome == RoundtripEnd::kFailed) {
    const wl_interface* interface = nullptr;
    uint32_t id = 0;
    // Only EPROTO has a protocol error to fetch. The interface may still come back null, and the
    // message then names wl_display.
    const uint32_t code = end.error == EPROTO ? wl_display_get_protocol_error(display, &interface, &id) : 0;
    if (end.error == EPROTO)
      refusal = QStringLiteral("the Wayland compositor at %1 ended the connection with error %2 on %3")
                    .arg(path)
                    .arg(code)
                    .arg(QString::fromLatin1(interface ? interface->name : "wl_display"));
    else
      refusal =
          QStringLiteral("the Wayland compositor at %1 closed the connection as the program started (%2)")
              .arg(path, QString::fromLocal8Bit(std::strerror(end.error)));
  } else if (!globals.compositor || !globals.shm) {
    // Where both are missing, only wl_compositor is named.
    refusal = QStringLiteral("the Wayland compositor at %1 offers no %2, which a window needs")
                  .arg(path, QLatin1String(!globals.compositor ? "wl_compositor" : "wl_shm"));
  }
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return refusal;
}

// The process's sockets connected to PATH: Qt's connection to the compositor, ours being
// gone.
template <typename Visit>
void SocketsConnectedTo(const QString& path, Visit visit) {
  // If the folder cannot be opened nothing is visited, which the caller takes as not closed.
  DIR* folder = opendir("/proc/self/fd");
  if (!folder) return;
  const QByteArray wanted = path.toLocal8Bit();
  while (const dirent* entry = readdir(folder)) {
    const int fd = std::atoi(entry->d_name);
    struct stat s {};
    // atoi turns "." and ".." into 0, which would pass for standard input. The descriptor of this
    // very listing is skipped too.
    if (entry->d_name[0] == '.' || fd == dirfd(folder) || fstat(fd, &s) != 0 || !S_ISSOCK(s.st_mode))
      continue;
    sockaddr_un peer{};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX)
      continue;
    // Bounded by the field, as a path that fills sun_path has no terminator.
    if (std::strncmp(peer.sun_path, wanted.constData(), sizeof peer.sun_path) == 0) visit(fd);
  }
  closedir(folder);
}

#endif

}  // namespace

void HoldWaylandLog() {
#ifdef FORMS_HAVE_WAYLAND
  wl_log_set_handler_client(LogLine);
#endif
}

QString WaylandSocketPath() {
  const QString name = DisplayName();
  if (QDir::isAbsolutePath(name)) return name;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  // With XDG_RUNTIME_DIR=/run/user/1000, "wayland-1" becomes /run/user/1000/wayland-1; an unset or
  // relative folder gives an empty path.
  if (!QDir::isAbsolutePath(runtime)) return {};
  return runtime + u'/' + name;
}

std::optional<QString> WaylandRefusal() {
  // A descriptor from an earlier call must not outlive a new answer.
  HandedDown().reset();
  if (Set("WAYLAND_SOCKET")) {
    // libwayland takes it before WAYLAND_DISPLAY. A stale one goes: a number not open now
    // may be a file by the time anything reads the variable.
    const QString value = qEnvironmentVariable("WAYLAND_SOCKET");
    std::optional<QString> refusal = HandedDownRefusal(value);
    if (refusal)
      qunsetenv("WAYLAND_SOCKET");
    else
      HandedDown() = HandedDownDescriptor(value);
    return refusal;
  }
  const QString path = WaylandSocketPath();
  if (path.isEmpty())
    return QStringLiteral(
               "WAYLAND_DISPLAY=%1 is a socket in the runtime folder, but XDG_RUNTIME_DIR does not name one "
               "(through su or sudo? give WAYLAND_DISPLAY the socket's full path, such as %2)")
        .arg(DisplayName(), SuggestedPath());
#ifdef FORMS_HAVE_WAYLAND
  {
    // Held just to set the flag: LogLine takes the same mutex on this thread while AskCompositor
    // runs, and would deadlock if it were still held.
    const std::lock_guard guard(Log().lock);
    Log().probing = true;
  }
  std::optional<QString> refusal = AskCompositor(path);
  const std::lock_guard guard(Log().lock);
  Log().probing = false;
  return refusal;
#else
  return std::nullopt;
#endif
}

WaylandEndpoint WaylandReached() {
  if (const std::optional<int> fd = HandedDown())
    return {QStringLiteral("WAYLAND_SOCKET=%1").arg(*fd), HandedDownPeerPath(*fd)};
  return {qEnvironmentVariable("WAYLAND_DISPLAY"), WaylandSocketPath()};
}

bool WaylandClosedQtsConnection() {
#ifdef FORMS_HAVE_WAYLAND
  if (const std::optional<int> fd = HandedDown()) return FarEndClosed(*fd);
  bool closed = false;
  // One closed match is enough, and no match counts as not closed. The session must be decided by
  // now, since its socket path is what the search compares.
  SocketsConnectedTo(Session::Current().Socket(), [&closed](int fd) { closed = closed || FarEndClosed(fd); });
  return closed;
#else
  return false;
#endif
}

}  // namespace forms
