// SPDX-License-Identifier: MIT
// The program's state, in one object: its windows, its clock, the dispatcher's state and
// its pictures. The run makes one; each test makes its own. There is one at a time. It is
// handed down: a window holds the state it was made in, and a control reaches it through
// its window (ControlHost).
//
// It owns the end of the program. End decides it, whatever the way: Exit (EndProgram), a
// window closed through the window system, a run-time error (after its report), a signal
// (EndSignals, in the run); EndOutsideLoop where Qt's loop is not there to return (it has
// returned, or Qt exits from inside: a lost display). The first end gives the status.
// Its destruction is the order the program goes in: every timer stops (no tick runs on the
// way), the windows go, the last created first, each with its timers while their clock
// still stands, then the clock, then the pictures; Qt goes after it.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "accessibility.h"
#include "clock.h"
#include "dispatcher.h"
#include "pictures.h"
#include "registry.h"
#include "wayland_decorations.h"

namespace forms {

class ProgramState {
 public:
  // The clock every timer of this program runs on: a RealClock in the program, a
  // ManualClock in tests. `windowsDrawTitleBars` answers whether a window with a title bar
  // draws its own (a Wayland compositor leaves it to the window); it is asked once, when
  // the first such window is made. The run asks the window system; a test says.
  explicit ProgramState(std::unique_ptr<forms::Clock> clock,
                        std::function<bool()> windowsDrawTitleBars = WindowDrawsItsTitleBar);
  ~ProgramState();
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  // The state that stands; a logic error when none does. Looked up only where a window's
  // code calls in with nothing in hand: a window made by its class's constructor
  // (FormRuntime), a window reached by its class (Instance, FindForm) and the program's
  // end from a handler (EndProgram).
  static ProgramState& Current();

  forms::Clock& Clock() { return *clock_; }
  Registry& Windows() { return windows_; }
  Dispatcher& Events() { return dispatcher_; }
  PictureCache& Pictures() { return pictures_; }
  // What is waiting to be told to a screen reader.
  ScreenReaderQueue& ScreenReader() { return screenReader_; }
  bool WindowsDrawTitleBars();

  // Ends the program while Qt's loop runs: from now on no handler runs and every timer
  // stands still; `beforeClosing` runs (a run-time error's report), then the windows close
  // at once and Qt's loop returns with the status. Only the first end counts. Never throws:
  // a window system's close asks for it.
  void End(int status, const std::function<void()>& beforeClosing = {});
  // The same where Qt's loop will not return to close the windows: the state goes next.
  void EndOutsideLoop(int status);
  bool Ended() const { return ended_; }
  int Status() const { return status_; }

 private:
  bool Decide(int status);

  // Made in this order and gone in the reverse, after the destructor has dropped the
  // windows.
  ScreenReaderQueue screenReader_;
  PictureCache pictures_;
  std::unique_ptr<forms::Clock> clock_;
  Registry windows_;
  Dispatcher dispatcher_;
  std::function<bool()> windowsDrawTitleBars_;
  std::optional<bool> titleBarsAnswer_;
  bool ended_ = false;
  int status_ = 0;
};

}  // namespace forms
