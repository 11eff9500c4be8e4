// SPDX-License-Identifier: MIT
#include "application.h"

#include <QApplication>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "dispatcher.h"
#include "display_check.h"
#include "end_signals.h"
#include "font_check.h"
#include "font_setup.h"
#include "fonts.h"
#include "form.h"
#include "inside_end.h"
#include "program_state.h"
#include "qt_messages.h"
#include "real_clock.h"
#include "runtime_folder.h"
#include "start_limits.h"
#include "user_line.h"
#include "wayland_decorations.h"
#include "window_session.h"
#include "window_system.h"

namespace forms {

void StartProgram(ProgramState& state, const ProgramDescription& program) {
  SetProgramName(program.name);
  if (!program.windows.empty())
    state.Events().Dispatch("start-up", [&] { program.windows.front().reference().Visible(true); });
}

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

int Run(const ProgramDescription& program, const std::function<void(ProgramState&)>& stateStands) {
  SetProgramName(program.name);
  // A write to a display whose server has gone fails instead of killing the program, so
  // that the lost connection is seen and told.
  std::signal(SIGPIPE, SIG_IGN);
  InstallMessageHandler();
  if (!CheckStartEnvironment() || !CheckWindowSystem()) return 1;
  if (!GiveQtARuntimeFolder()) return 1;
  const std::unique_ptr<QApplication> app = MakeApplication(program.name);
  CheckQtsConnection();
  if (!CheckDisplayPaints()) return 1;
  const FontSetUp fonts;  // goes before the application does
  ApplicationStands();
  QApplication::setApplicationName(QString::fromStdString(program.name));
  QApplication::setApplicationVersion(QString::fromStdString(program.versionText));
  // Docks and the Wayland compositor find the icon and name through the desktop entry.
  if (!program.appId.empty()) QGuiApplication::setDesktopFileName(QString::fromStdString(program.appId));
  std::optional<ProgramState> state(std::in_place, std::make_unique<RealClock>());
  // An exit from inside Qt (a lost display) ends the program first, in the same order.
  SetInsideEnd([&state] {
    state->EndOutsideLoop(1);
    state.reset();
  });
  // A signal ends it through its end too, and leaves Qt's loops even from within a
  // run-time error's report.
  EndSignals endSignals([&state](int signal) {
    state->End(128 + signal);
    QCoreApplication::exit(state->Status());
  });
  if (stateStands) stateStands(*state);
  if (!program.iconResource.empty())
    QApplication::setWindowIcon(state->Pictures().Icon(QString::fromStdString(program.iconResource)));
  WindowDrawsItsTitleBar();  // asked of a Wayland compositor before any window shows
  StartProgram(*state, program);
  // Once the start-up window is on its way: the captions load the fonts anyway.
  QTimer::singleShot(0, [] { WarnOfMissingFonts(); });
  const int looped = state->Ended() || program.windows.empty() ? state->Status() : app->exec();
  state->EndOutsideLoop(looped);  // a loop left by anything else ends the program as well
  const int status = state->Status();
  ApplicationEnds();
  SetInsideEnd({});
  state.reset();  // the windows and the clock go before the application they were made in
  endSignals.DieOfCaught();
  if (Session::Current().OnWayland()) {
    // Qt 6.4 closing its Wayland connection can wait for the compositor's next event, which
    // after a click that ends the program may never come. The windows are gone and nothing
    // is left to tidy: leave now.
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

}  // namespace forms
