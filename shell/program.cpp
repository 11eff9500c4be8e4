#include "program.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "clock.h"
#include "fonts.h"
#include "form.h"
#include "pictures.h"

namespace forms {

namespace {

// Thrown by EndProgram inside a handler to skip the rest of it; the dispatcher catches it.
struct ProgramEndedSignal {};

struct ProgramState {
  std::vector<std::pair<std::type_index, std::unique_ptr<Form>>> forms;
  std::vector<std::string> events;
  bool ended = false;
  int status = 0;
  std::string name;
  ErrorReporter reporter;
  std::function<void(Form&)> creationObserver;
};

ProgramState& State() {
  static ProgramState state;
  return state;
}

void DefaultReport(const RuntimeError& error) {
  std::fprintf(stderr, "%s: run-time error %d: %s\n", State().name.c_str(), error.Number(),
               error.Text().c_str());
  std::fflush(stderr);
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    QMessageBox::critical(nullptr, QString::fromStdString(State().name),
                          QString::fromStdString(ErrorReportText(error)));
}

// The program stops taking events before the report is shown, and closes after it.
void Stop(int status) {
  ProgramState& s = State();
  s.ended = true;
  s.status = status;
  CurrentClock().StopAll();
}

void CloseEverything() {
  for (auto& [type, form] : State().forms) form->CloseForEnd();
  QCoreApplication::exit(State().status);
}

void Report(const RuntimeError& error) {
  if (State().reporter)
    State().reporter(error);
  else
    DefaultReport(error);
}

}  // namespace

std::string ErrorReportText(const RuntimeError& error) {
  return "Run-time error '" + std::to_string(error.Number()) + "':\n\n" + error.Text();
}

void SetErrorReporter(ErrorReporter reporter) { State().reporter = std::move(reporter); }

void SetCreationObserver(std::function<void(Form&)> observer) {
  State().creationObserver = std::move(observer);
}

void StartProgram(const ProgramDescription& program) {
  State().name = program.name;
  if (!program.windows.empty())
    Dispatch("start-up", [&] { program.windows.front().reference().Visible(true); });
}

void Dispatch(const std::string& event, const std::function<void()>& handler) {
  ProgramState& s = State();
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
    Stop(1);
    Report(error);
    CloseEverything();
  } catch (const ProgramEndedSignal&) {
  } catch (const std::exception& error) {
    Stop(1);
    Report(RuntimeError(51, std::string("Internal error: ") + error.what()));
    CloseEverything();
  }
  s.events.clear();
  for (auto& [type, form] : s.forms) form->FlushPendingUpdate();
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

std::vector<Form*> LoadedForms() {
  std::vector<Form*> forms;
  for (auto& [type, form] : State().forms) forms.push_back(form.get());
  return forms;
}

void ShutdownProgram() {
  ResetProgram();
  ReleaseClock();
}

void ResetProgram() {
  ProgramState& s = State();
  while (!s.forms.empty()) s.forms.pop_back();  // the last created goes first
  s.events.clear();
  s.ended = false;
  s.status = 0;
}

namespace detail {

Form* FindForm(std::type_index type) {
  for (auto& [t, form] : State().forms)
    if (t == type) return form.get();
  return nullptr;
}

void AddForm(std::type_index type, std::unique_ptr<Form> form) {
  State().forms.emplace_back(type, std::move(form));
}

void RunLoad(Form& form) {
  if (State().creationObserver) State().creationObserver(form);
  Dispatch(form.Name() + ".Load", [&form] { form.FireLoad(); });
}

}  // namespace detail

namespace {

bool g_running = false;
QStringList& EarlyMessages() {
  static QStringList messages;
  return messages;
}

// Qt ends with a fatal message when it cannot reach the display; say so in one line and
// leave with status 1 instead of aborting with a core dump.
void MessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    // Before the application stands the likely cause is the display: say which, in one line.
    QString reason = message;
    if (!g_running) {
      const bool named =
          !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
      reason = named ? (EarlyMessages().isEmpty() ? message : EarlyMessages().first())
                     : QStringLiteral("no display available (is DISPLAY set?)");
    }
    std::fprintf(stderr, "%s: cannot start: %s\n", State().name.c_str(), qPrintable(reason));
    std::fflush(stderr);
    std::_Exit(1);
  }
  // Until the application stands, hold messages back: if it cannot start, the one line
  // above is all the user needs.
  if (!g_running)
    EarlyMessages().append(message);
  else
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

std::unique_ptr<QApplication> MakeApplication(const std::string& name) {
  // Qt keeps the arguments it is given for as long as the application lives.
  static char stored[64];
  std::snprintf(stored, sizeof stored, "%s", name.c_str());
  static char* argv[] = {stored, nullptr};
  static int argc = 1;
  auto app = std::make_unique<QApplication>(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  InstallFontSubstitutions();
  return app;
}

int Run(const ProgramDescription& program) {
  State().name = program.name;
  qInstallMessageHandler(MessageHandler);
  const std::unique_ptr<QApplication> app = MakeApplication(program.name);
  g_running = true;
  for (const QString& message : std::exchange(EarlyMessages(), {}))
    std::fprintf(stderr, "%s\n", qPrintable(message));
  QApplication::setApplicationName(QString::fromStdString(program.name));
  QApplication::setApplicationVersion(QString::fromStdString(program.versionText));
  // Docks and the Wayland compositor find the icon and name through the desktop entry.
  if (!program.appId.empty()) QGuiApplication::setDesktopFileName(QString::fromStdString(program.appId));
  if (!program.iconResource.empty())
    QApplication::setWindowIcon(LoadIcon(QString::fromStdString(program.iconResource)));
  UseRealClock();
  StartProgram(program);
  const int status = ProgramEnded() || program.windows.empty() ? ExitStatus() : app->exec();
  ShutdownProgram();  // the windows and the clock go before the application they were made in
  return status;
}

}  // namespace forms
