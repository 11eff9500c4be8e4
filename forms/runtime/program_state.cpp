// SPDX-License-Identifier: MIT
#include "program_state.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace forms {

namespace {
ProgramState* g_current = nullptr;
}  // namespace

ProgramState::ProgramState(std::unique_ptr<forms::Clock> clock)
    : clock_(std::move(clock)), windows_(), dispatcher_(windows_, *clock_) {
  if (g_current) throw std::logic_error("a program state already stands");
  g_current = this;
}

ProgramState::~ProgramState() {
  clock_->StopAll();  // no tick runs while the windows go
  windows_.DropAll();
  if (clock_->HasTimers()) {
    // A window made outside the registry outlives its program: its timers would be left
    // on a clock that is gone.
    std::fputs("a window outlives its program's state\n", stderr);
    std::abort();
  }
  g_current = nullptr;
}

ProgramState& ProgramState::Current() {
  if (!g_current) throw std::logic_error("no program state stands");
  return *g_current;
}

bool ProgramState::Exists() { return g_current != nullptr; }

}  // namespace forms
