// SPDX-License-Identifier: MIT
// The dispatcher every handler runs through, and the end of the program.
//
// A RuntimeError raised by a handler is reported (a message box with the program's name,
// the error's number and text, and a line on standard error) and ends the program with
// status 1. Once the program has ended, no handler runs again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "basic.h"

namespace forms {

class Clock;
class Registry;

// How a runtime error is reported: by default a message box and a line on standard error.
using ErrorReporter = std::function<void(const RuntimeError&)>;
std::string ErrorReportText(const RuntimeError& error);

class Dispatcher {
 public:
  Dispatcher(Registry& windows, Clock& clock) : windows_(windows), clock_(clock) {}

  // Runs a handler. Nested calls (a Load run from inside a Click) let the outermost one do
  // the catching; once the outermost returns, the windows show what changed.
  void Dispatch(const std::string& event, const std::function<void()>& handler);
  // The events being handled, outermost first ("cmdGo.Click", "frmMain.Load").
  const std::vector<std::string>& EventsInProgress() const { return events_; }

  // Ends the program: every window closes at once, the timers stop, no handler runs again.
  // Never throws: this is the end a window system's close asks for.
  void End(int status);
  // The end a handler asks for: the same, and the rest of that handler is skipped.
  void EndFromHandler(int status);
  bool Ended() const { return ended_; }
  int Status() const { return status_; }

  void SetErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }

 private:
  void Stop(int status);
  void CloseEverything();
  void Fail(const RuntimeError& error);

  Registry& windows_;
  Clock& clock_;
  std::vector<std::string> events_;
  bool ended_ = false;
  int status_ = 0;
  ErrorReporter reporter_;
};

}  // namespace forms
