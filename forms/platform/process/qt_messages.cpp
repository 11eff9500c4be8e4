// SPDX-License-Identifier: MIT
#include "qt_messages.h"

#include <QCoreApplication>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "inside_end.h"
#include "process_exit.h"
#include "user_line.h"
#include "window_session.h"

namespace forms {

namespace {

// Starting: held back until the application stands. Running and Ended (the program's own
// end under way): told as they come. DisplayLost: the line is out and the process on its
// way out; what Qt says of the dead connection meanwhile follows from what was told.
enum class Stage { Starting, Running, DisplayLost, Ended };

struct Held {
  QtMsgType type;
  QString text;
};

struct MessageState {
  Stage stage = Stage::Starting;
  QList<Held> held;
  int fatalWarnings = 0, fatalCriticals = 0;  // as Qt counts: the Nth such message is fatal
  QString last;                               // told once, however many threads say it
  std::recursive_mutex lock;                  // messages come from any thread
};

// Never destroyed: messages come until the process is gone.
MessageState& State() {
  static auto* state = new MessageState;
  return *state;
}

// Read as Qt reads it (empty is never, a number N the Nth message, anything else the
// first), then taken from Qt, which would abort before the message could be told.
int TakeFatalCount(const char* variable) {
  const QByteArray value = qgetenv(variable);
  qunsetenv(variable);
  if (value.isEmpty()) return 0;
  bool ok = false;
  const int n = value.toInt(&ok, 0);
  return ok ? n : 1;
}

bool CountsDownToFatal(int& count) {
  if (count == 0) return false;
  return count-- == 1;
}

bool Named(const char* variable) { return !qEnvironmentVariableIsEmpty(variable); }

// Why Qt could not start: its own reason (the last warning it gave), with the platforms
// there are when the one asked for is not among them.
QString StartFailure(const QString& fatal) {
  if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY") && !Named("QT_QPA_PLATFORM"))
    return QStringLiteral("no display available (is DISPLAY set?)");
  QString reason = fatal.section(u'\n', 0, 0);
  for (const Held& m : State().held)
    if (m.type == QtWarningMsg || m.type == QtCriticalMsg) reason = m.text;
  const QString listed = QStringLiteral("Available platform plugins are:");
  const qsizetype at = fatal.indexOf(listed);
  if (Named("QT_QPA_PLATFORM") && at >= 0) {
    QString available = fatal.mid(at + listed.size()).trimmed();
    if (available.endsWith(u'.')) available.chop(1);
    const QStringList there = available.split(QStringLiteral(", "));
    bool found = false;
    for (const QString& asked : qEnvironmentVariable("QT_QPA_PLATFORM").split(u';'))
      found = found || there.contains(asked.section(u':', 0, 0));
    if (!found) reason += QStringLiteral("; available platforms: ") + available;
  }
  return reason;
}

void EndedFromInside();

// Qt's Wayland platform says this, and ends the process at once, when the compositor
// closed the connection or broke it off with an error.
bool WaylandConnectionBroke(const QString& message) {
  return message.startsWith(QLatin1String("The Wayland connection"));
}

void MessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  MessageState& s = State();
  std::unique_lock guard(s.lock);
  const bool fatal = type == QtFatalMsg || (type == QtWarningMsg && CountsDownToFatal(s.fatalWarnings)) ||
                     (type == QtCriticalMsg && CountsDownToFatal(s.fatalCriticals));
  if (fatal) {
    const QString why = type == QtWarningMsg    ? QStringLiteral(" (fatal under QT_FATAL_WARNINGS)")
                        : type == QtCriticalMsg ? QStringLiteral(" (fatal under QT_FATAL_CRITICALS)")
                                                : QString();
    // Qt would abort once this returns: the process leaves here, with the line, whatever
    // the stage (the windows closing at the end included).
    if (s.stage == Stage::DisplayLost) LeaveProcess(1);
    if (s.stage == Stage::Starting)
      LeaveProcess(1, QStringLiteral("cannot start: ") +
                          (type == QtFatalMsg ? StartFailure(message) : message.section(u'\n', 0, 0) + why));
    LeaveProcess(1, message.section(u'\n', 0, 0) + why);
  }
  if (s.stage == Stage::DisplayLost) return;
  if (s.stage == Stage::Starting) {
    // Qt's Wayland event thread ends the process with _exit(1) right after this line: a
    // line held back now would never be told.
    if (WaylandConnectionBroke(message))
      LeaveProcess(1, QStringLiteral("cannot start: ") + Session::Current().Server() +
                          QStringLiteral(" went away as the program started"));
    s.held.append({type, message});
    return;
  }
  // Once the connection to the X server breaks, Qt (or Xlib, after a line of its own)
  // would end the process with exit(), and Qt's Wayland platform with _exit() right after
  // its line; the end comes here first, in its usual order.
  if (Session::Current().ConnectionBroken() || WaylandConnectionBroke(message)) {
    s.stage = Stage::DisplayLost;
    TellUser(QStringLiteral("the connection to the display was lost (") + message + u')');
    guard.unlock();  // a thread with a message meanwhile returns at once instead of waiting
    EndedFromInside();
  }
  if (message != std::exchange(s.last, message)) TellUser(message);
}

// An exit from inside Qt while the program runs: the windows and the clock go in their
// order now, not in whatever order static destruction would take them.
void EndedFromInside() {
  MessageState& s = State();
  if (s.stage != Stage::Running && s.stage != Stage::DisplayLost) return;
  const bool lost = s.stage == Stage::DisplayLost || Session::Current().ConnectionBroken();
  if (!lost) s.stage = Stage::Ended;
  RunInsideEnd();
  if (lost) {
    // Qt's own statics would go next, under a dead connection.
    LeaveProcess(1, s.stage != Stage::DisplayLost ? QStringLiteral("the connection to the display was lost")
                                                  : QString());
  }
}

}  // namespace

void InstallMessageHandler() {
  MessageState& s = State();
  s.fatalWarnings = TakeFatalCount("QT_FATAL_WARNINGS");
  s.fatalCriticals = TakeFatalCount("QT_FATAL_CRITICALS");
  qInstallMessageHandler(MessageHandler);
}

void ApplicationStands() {
  MessageState& s = State();
  s.stage = Stage::Running;
  for (const Held& m : std::exchange(s.held, {})) TellUser(m.text);
  static const bool registered = std::atexit(EndedFromInside) == 0;
  (void)registered;
}

void ApplicationEnds() { State().stage = Stage::Ended; }

void CannotStart(const QString& cause) { LeaveProcess(1, QStringLiteral("cannot start: ") + cause); }

}  // namespace forms
