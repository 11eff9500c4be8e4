// SPDX-License-Identifier: MIT
// The dispatcher every handler runs through, and the end of the program.
//
// A RuntimeError raised by a handler is reported (a message box with the program's name,
// the error's number and text, and a line on standard error) and ends the program with
// status 1. Once the program has ended, no handler runs again. The dispatcher knows no
// window: what ending means for the windows is told to it by the registry (EndHooks).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "basic.h"

namespace forms {

// Runs a handler. Nested calls (a Load run from inside a Click) let the outermost one do
// the catching; once the outermost returns, the windows show what changed.
void Dispatch(const std::string& event, const std::function<void()>& handler);
// The events being handled, outermost first ("cmdGo.Click", "frmMain.Load").
const std::vector<std::string>& EventsInProgress();

// Ends the program: every window closes at once, the timers stop, no handler runs again.
// Inside a handler the rest of that handler is skipped as well.
void EndProgram(int status = 0);
bool ProgramEnded();
int ExitStatus();

// The name an error report carries in its title and its line on standard error.
void SetProgramName(const std::string& name);
const std::string& ProgramName();

// How a runtime error is reported: by default a message box and a line on standard error.
using ErrorReporter = std::function<void(const RuntimeError&)>;
void SetErrorReporter(ErrorReporter reporter);
std::string ErrorReportText(const RuntimeError& error);

// What the end and the close of an event mean for the windows.
struct EndHooks {
  std::function<void()> closeWindows;   // the program has ended: every window goes away
  std::function<void()> eventsHandled;  // the outermost handler returned: show what changed
};
void SetEndHooks(EndHooks hooks);

// Clears the end and the events in progress, so that a test can start afresh.
void ResetDispatcher();

}  // namespace forms
