// SPDX-License-Identifier: MIT
#include "x11_reach.h"

#include <QRegularExpression>
#include <cstdio>
#include <utility>

#ifdef FORMS_HAVE_XCB
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "deadline.h"
#include "silence_limit.h"
#endif

namespace forms {

namespace {

#ifdef FORMS_HAVE_XCB

// Standard error, caught in a file of memory while libxcb connects: a server's refusal
// is written there by libxcb itself (xcb_conn.c), and nowhere else. Any line the program
// prints meanwhile waits for GiveBack.
class CaughtStandardError {
 public:
  CaughtStandardError() {
    std::fflush(stderr);
    memory_ = memfd_create("x11-refusal", MFD_CLOEXEC);
    saved_ = memory_ >= 0 ? dup(STDERR_FILENO) : -1;
    if (saved_ >= 0) dup2(memory_, STDERR_FILENO);
  }
  ~CaughtStandardError() {
    Restore();
    if (memory_ >= 0) close(memory_);
  }
  CaughtStandardError(const CaughtStandardError&) = delete;
  CaughtStandardError& operator=(const CaughtStandardError&) = delete;

  // Standard error is the user's again, for a line told from another thread while libxcb
  // still waits (the process leaves then, and the connection's caller never goes on).
  void GiveBack() { Restore(); }

  // What was written meanwhile; standard error is the user's again.
  QString Text() {
    Restore();
    QByteArray text;
    if (memory_ < 0) return {};
    char chunk[512];
    ssize_t n = 0;
    lseek(memory_, 0, SEEK_SET);
    while ((n = read(memory_, chunk, sizeof chunk)) > 0) text.append(chunk, n);
    return QString::fromLocal8Bit(text).simplified();
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  int memory_ = -1;
  int saved_ = -1;
};

// The server refused for want of the right authority (no cookie, or a wrong one), not
// for a reason of its own such as a full client table.
bool AboutAuthority(const QString& reason) {
  static const QRegularExpression words(QStringLiteral("authori[sz]|protocol specified|cookie|key"),
                                        QRegularExpression::CaseInsensitiveOption);
  return words.match(reason).hasMatch();
}

QString AuthorityAdvice() {
  const QString user = qEnvironmentVariable("SUDO_USER");
  return user.isEmpty()
             ? QStringLiteral(
                   "through su or sudo? give it the X authority of the display's owner, "
                   "XAUTHORITY=~OWNER/.Xauthority")
             : QStringLiteral("through sudo? give it %1's X authority, XAUTHORITY=~%1/.Xauthority").arg(user);
}

// The display without its screen (":1" for ":1.5"), the name of the server.
QString ServerName(const QString& display) {
  const qsizetype colon = display.lastIndexOf(u':');
  const qsizetype dot = display.indexOf(u'.', colon + 1);
  return colon >= 0 && dot > colon ? display.left(dot) : display;
}

QString Refusal(int error, const QString& display, int screen, const QString& reason) {
  if (!reason.isEmpty()) {
    QString line = QStringLiteral("the X server at %1 refused the connection: %2").arg(display, reason);
    if (AboutAuthority(reason)) line += QStringLiteral(" (%1)").arg(AuthorityAdvice());
    return line;
  }
  switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
      return QStringLiteral("DISPLAY=%1 is not the name of an X display").arg(display);
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return QStringLiteral("the X server at %1 has no screen %2 (DISPLAY=%3)")
          .arg(ServerName(display))
          .arg(screen)
          .arg(display);
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
      return QStringLiteral("out of memory while connecting to the X server at %1").arg(display);
    default: return QStringLiteral("no X server answers at display %1").arg(display);
  }
}

#endif

}  // namespace

#ifdef FORMS_HAVE_XCB
// The connection that was let in, held until Qt has made its own: an X server resets
// when its last client goes, and where the program is its only client (xinit, a fresh
// Xvfb) Qt's connection would meet that reset and be dropped.
namespace {
xcb_connection_t*& Held() {
  static xcb_connection_t* held = nullptr;
  return held;
}
}  // namespace
#endif

std::optional<QString> X11Refusal(const std::function<void(const QString& cause)>& noAnswer) {
#ifdef FORMS_HAVE_XCB
  const QString display = qEnvironmentVariable("DISPLAY");
  CaughtStandardError caught;
  int screen = 0;
  xcb_connection_t* connection = nullptr;
  {
    // libxcb waits for the server's setup for as long as it takes: a server that took the
    // connection and sends nothing (stopped, or stuck) would hold the start for ever.
    const Deadline limit(kSilenceLimit, [&caught, &display, &noAnswer] {
      caught.GiveBack();
      noAnswer(QStringLiteral("the X server at %1 does not answer").arg(ServerName(display)));
    });
    // Given where to put the screen's number, libxcb checks that the server has it.
    connection = xcb_connect(nullptr, &screen);
  }
  const QString reason = caught.Text();
  const int error = xcb_connection_has_error(connection);
  if (error != 0) {
    xcb_disconnect(connection);
    return Refusal(error, display, screen, reason);
  }
  ReleaseX11Check();
  Held() = connection;
  return std::nullopt;
#else
  (void)noAnswer;
  return std::nullopt;
#endif
}

void ReleaseX11Check() {
#ifdef FORMS_HAVE_XCB
  if (xcb_connection_t* held = std::exchange(Held(), nullptr)) xcb_disconnect(held);
#endif
}

}  // namespace forms
