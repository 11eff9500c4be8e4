// SPDX-License-Identifier: MIT
#include "start_up.h"

#include <QApplication>
#include <chrono>
#include <csignal>
#include <cstdio>

#include "deadline.h"
#include "display_check.h"
#include "process_exit.h"
#include "qt_messages.h"
#include "runtime_folder.h"
#include "software_drawing.h"
#include "standard_descriptors.h"
#include "start_limits.h"
#include "user_line.h"
#include "window_session.h"
#include "window_system.h"

namespace forms {

StartUp::StartUp(const std::string& name) : name_(name) {
  OpenStandardDescriptors();
  SetProgramName(name_);
}

std::unique_ptr<QApplication> StartUp::Application() {
  DrawInSoftware();  // while the process has no other thread to read the environment
  // A write to a display whose server has gone fails instead of killing the program, so
  // that the lost connection is seen and told.
  std::signal(SIGPIPE, SIG_IGN);
  InstallMessageHandler();
  // Each check that fails has told its line.
  if (!CheckStartEnvironment() || !CheckWindowSystem() || !GiveQtARuntimeFolder()) LeaveProcess(1);
  std::unique_ptr<QApplication> app;
  {
    const Deadline connects(std::chrono::milliseconds(kQtConnectsWithinMs), [] {
      LeaveProcess(1, QStringLiteral("cannot start: %1 does not answer").arg(Session::Current().Server()));
    });
    app = MakeQtApplication(name_);
    CheckQtsConnection();
    if (!CheckDisplayPaints()) LeaveProcess(1);
  }
  ApplicationStands();
  return app;
}

std::unique_ptr<QApplication> MakeQtApplication(const std::string& name) {
  // Qt keeps the arguments it is given for as long as the application lives.
  static char stored[64];
  std::snprintf(stored, sizeof stored, "%s", name.c_str());
  static char* argv[] = {stored, nullptr};
  static int argc = 1;
  auto app = std::make_unique<QApplication>(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return app;
}

}  // namespace forms
