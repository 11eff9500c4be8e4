// SPDX-License-Identifier: MIT
#include "program_state.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "form_runtime.h"
#include "process_exit.h"

namespace forms {

namespace {
ProgramState* g_current = nullptr;
}  // namespace

ProgramState::ProgramState(std::unique_ptr<forms::Clock> clock, std::function<bool()> windowsDrawTitleBars)
    : clock_(std::move(clock)),
      windows_(),
      dispatcher_(*this),
      windowsDrawTitleBars_(std::move(windowsDrawTitleBars)) {
  if (g_current) throw std::logic_error("a program state already stands");
  g_current = this;
}

ProgramState::~ProgramState() {
  clock_->StopAll();  // no tick runs while the windows go
  windows_.DropAll();
  if (clock_->HasTimers()) {
    // A window made outside the registry outlives its program: its timers would be left
    // on a clock that is gone.
    LeaveProcess(1, QStringLiteral("internal error: a window outlives its program's state"));
  }
  g_current = nullptr;
}

bool ProgramState::Decide(int status) {
  if (ended_) return false;
  ended_ = true;
  status_ = status;
  clock_->StopAll();
  return true;
}

void ProgramState::End(int status, const std::function<void()>& beforeClosing) {
  if (!Decide(status)) return;
  if (beforeClosing) beforeClosing();
  for (FormRuntime* runtime : windows_.Runtimes()) runtime->CloseForEnd();
  QCoreApplication::exit(status_);
}

void ProgramState::EndOutsideLoop(int status) { Decide(status); }

ProgramState& ProgramState::Current() {
  if (!g_current) throw std::logic_error("no program state stands");
  return *g_current;
}

bool ProgramState::WindowsDrawTitleBars() {
  if (!titleBarsAnswer_) titleBarsAnswer_ = windowsDrawTitleBars_();
  return *titleBarsAnswer_;
}

}  // namespace forms
