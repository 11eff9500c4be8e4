// SPDX-License-Identifier: MIT
#include "application.h"

#include <QApplication>
#include <optional>

#include "dispatcher.h"
#include "end_signals.h"
#include "font_check.h"
#include "font_configuration.h"
#include "font_setup.h"
#include "fonts.h"
#include "form.h"
#include "inside_end.h"
#include "process_exit.h"
#include "program_state.h"
#include "qt_messages.h"
#include "real_clock.h"
#include "start_up.h"
#include "user_line.h"
#include "window_session.h"

namespace forms {

void StartProgram(ProgramState& state, const ProgramDescription& program) {
  SetProgramName(program.name);
  if (!program.windows.empty())
    state.Events().Dispatch("start-up", [&] { program.windows.front().reference().Visible(true); });
}

std::unique_ptr<QApplication> MakeApplication(const std::string& name) {
  auto app = MakeQtApplication(name);
  UseProgramFontConfiguration();
  InstallFontSubstitutions();
  return app;
}

namespace {

// What docks, the window manager and the compositor read of the program: its name, its
// version, and its desktop entry (where they find its icon and name).
void NameTheApplication(const ProgramDescription& program) {
  QApplication::setApplicationName(QString::fromStdString(program.name));
  QApplication::setApplicationVersion(QString::fromStdString(program.versionText));
  if (!program.appId.empty()) QGuiApplication::setDesktopFileName(QString::fromStdString(program.appId));
}

// Until the program ends: its status.
int Events(ProgramState& state, const ProgramDescription& program) {
  const int looped = state.Ended() || program.windows.empty() ? state.Status() : QApplication::exec();
  state.EndOutsideLoop(looped);  // a loop left by anything else ends the program as well
  return state.Status();
}

}  // namespace

void Run(const ProgramDescription& program) {
  StartUp start(program.name);
  std::unique_ptr<QApplication> app = start.Application();
  InstallFontSubstitutions();
  const FontSetUp fonts(WarnOfMissingFonts);
  NameTheApplication(program);
  std::optional<ProgramState> state(std::in_place, std::make_unique<RealClock>());
  // An exit from inside Qt (a lost display) ends the program first, in the same order.
  SetInsideEnd([&state] {
    state->EndOutsideLoop(1);
    state.reset();
  });
  // A signal ends it through its end too, and leaves Qt's loops even from within a
  // run-time error's report; the process then dies of it.
  const EndSignals endSignals([&state](int signal) {
    state->End(128 + signal);
    QCoreApplication::exit(state->Status());
  });
  if (!program.iconResource.empty())
    QApplication::setWindowIcon(state->Pictures().Icon(QString::fromStdString(program.iconResource)));
  AskWhoDrawsTitleBars();  // of a Wayland compositor: before any window shows, or after the first
  StartProgram(*state, program);
  const int status = Events(*state, program);
  ApplicationEnds();
  SetInsideEnd({});
  state.reset();  // the windows and the clock go, in their order
  // Qt 6.4 closing its Wayland connection can wait for the compositor's next event, which
  // after a click that ends the program may never come: there the application is left
  // as it is.
  LeaveProcess(
      status, {}, Session::Current().OnWayland() ? std::function<void()>() : [&app] { app.reset(); });
}

}  // namespace forms
