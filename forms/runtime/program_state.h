// SPDX-License-Identifier: MIT
// The program's state, in one object: its windows, its clock, the dispatcher's state and
// its pictures. The run makes one; each test makes its own. There is one at a time. It is
// handed down: a window holds the state it was made in, and a control reaches it through
// its window (ControlHost).
//
// The end of the program is its destruction, in one order: every timer stops (no tick runs
// on the way), the windows go, the last created first, each with its timers while their
// clock still stands, then the clock, then the pictures.
#pragma once

#include <memory>

#include "accessibility.h"
#include "clock.h"
#include "dispatcher.h"
#include "pictures.h"
#include "registry.h"

namespace forms {

class ProgramState {
 public:
  // The clock every timer of this program runs on: a RealClock in the program, a
  // ManualClock in tests.
  explicit ProgramState(std::unique_ptr<forms::Clock> clock);
  ~ProgramState();
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  // The state that stands; a logic error when none does. Looked up only where a window's
  // code calls in with nothing in hand: a window made by its class's constructor
  // (FormRuntime), a window reached by its class (Instance, FindForm) and the program's
  // end from a handler (EndProgram).
  static ProgramState& Current();
  static bool Exists();

  forms::Clock& Clock() { return *clock_; }
  Registry& Windows() { return windows_; }
  Dispatcher& Events() { return dispatcher_; }
  PictureCache& Pictures() { return pictures_; }
  // What is waiting to be told to a screen reader.
  ScreenReaderQueue& ScreenReader() { return screenReader_; }

 private:
  // Made in this order and gone in the reverse, after the destructor has dropped the
  // windows.
  ScreenReaderQueue screenReader_;
  PictureCache pictures_;
  std::unique_ptr<forms::Clock> clock_;
  Registry windows_;
  Dispatcher dispatcher_;
};

}  // namespace forms
