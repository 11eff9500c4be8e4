// SPDX-License-Identifier: MIT
#include "dispatcher.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "clock.h"

namespace forms {

namespace {

// Thrown by EndProgram inside a handler to skip the rest of it; the dispatcher catches it.
struct ProgramEndedSignal {};

struct DispatcherState {
  std::vector<std::string> events;
  bool ended = false;
  int status = 0;
  std::string name;
  ErrorReporter reporter;
  EndHooks hooks;
};

DispatcherState& State() {
  static DispatcherState state;
  return state;
}

// How long the window system has to put the report's box on screen. A box it never
// maps (a geometry it cannot take) would leave the program waiting for ever, unseen.
constexpr int kReportShownWithinMs = 5000;

// Notes whether a window was ever on screen.
class ExposureWatch : public QObject {
 public:
  bool seen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) seen = true;
    return false;
  }
};

// The box, modal, for as long as the user keeps it; the line on standard error is the
// report where the box cannot be shown.
void ShowReportBox(const RuntimeError& error) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(State().name),
                  QString::fromStdString(ErrorReportText(error)), QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
  ExposureWatch watch;
  box.winId();  // the window the filter watches
  box.windowHandle()->installEventFilter(&watch);
  box.show();
  QTimer::singleShot(kReportShownWithinMs, &loop, [&] {
    if (!watch.seen && !box.windowHandle()->isExposed()) loop.quit();
  });
  loop.exec();
}

void DefaultReport(const RuntimeError& error) {
  std::fprintf(stderr, "%s: run-time error %d: %s\n", State().name.c_str(), error.Number(),
               error.Text().c_str());
  std::fflush(stderr);
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) ShowReportBox(error);
}

// The program stops taking events before the report is shown, and closes after it.
void Stop(int status) {
  DispatcherState& s = State();
  s.ended = true;
  s.status = status;
  CurrentClock().StopAll();
}

void CloseEverything() {
  if (State().hooks.closeWindows) State().hooks.closeWindows();
  QCoreApplication::exit(State().status);
}

void Report(const RuntimeError& error) {
  if (State().reporter)
    State().reporter(error);
  else
    DefaultReport(error);
}

void Fail(const RuntimeError& error) {
  Stop(1);
  Report(error);
  CloseEverything();
}

}  // namespace

std::string ErrorReportText(const RuntimeError& error) {
  return "Run-time error '" + std::to_string(error.Number()) + "':\n\n" + error.Text();
}

void SetErrorReporter(ErrorReporter reporter) { State().reporter = std::move(reporter); }
void SetProgramName(const std::string& name) { State().name = name; }
const std::string& ProgramName() { return State().name; }
void SetEndHooks(EndHooks hooks) { State().hooks = std::move(hooks); }

void Dispatch(const std::string& event, const std::function<void()>& handler) {
  DispatcherState& s = State();
  if (s.ended) return;
  s.events.push_back(event);
  if (s.events.size() > 1) {
    // Nested (Load inside a Click): the outermost dispatch catches.
    struct Pop {
      ~Pop() { State().events.pop_back(); }
    } pop;
    handler();
    return;
  }
  try {
    handler();
  } catch (const RuntimeError& error) {
    Fail(error);
  } catch (const ProgramEndedSignal&) {
  } catch (const std::exception& error) {
    Fail(RuntimeError(51, std::string("Internal error: ") + error.what()));
  }
  s.events.clear();
  if (s.hooks.eventsHandled) s.hooks.eventsHandled();
}

const std::vector<std::string>& EventsInProgress() { return State().events; }

void EndProgram(int status) {
  if (State().ended) return;
  Stop(status);
  CloseEverything();
  if (!State().events.empty()) throw ProgramEndedSignal{};
}

bool ProgramEnded() { return State().ended; }
int ExitStatus() { return State().status; }

void ResetDispatcher() {
  DispatcherState& s = State();
  s.events.clear();
  s.ended = false;
  s.status = 0;
}

}  // namespace forms
