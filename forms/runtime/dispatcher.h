// SPDX-License-Identifier: MIT
// The dispatcher every handler runs through.
//
// A RuntimeError raised by a handler is reported (a message box with the program's name,
// the error's number and text, and a line on standard error) and ends the program with
// status 1. Once the program has ended (ProgramState::End), no handler runs again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "basic.h"

namespace forms {

class ProgramState;

// How a runtime error is reported: by default a line on standard error and a message box
// (ReportError).
using ErrorReporter = std::function<void(const RuntimeError&)>;
std::string ErrorReportText(const RuntimeError& error);
// The line, then the box, given up where the window system has not shown it within
// `boxShownWithinMs`.
void ReportError(const RuntimeError& error, int boxShownWithinMs);

class Dispatcher {
 public:
  explicit Dispatcher(ProgramState& program) : program_(program) {}

  // Runs a handler. Nested calls (a Load run from inside a Click) let the outermost one do
  // the catching. What the handlers drew shows when Qt's loop runs again (each window's
  // update()), after the outermost has returned.
  void Dispatch(const std::string& event, const std::function<void()>& handler);
  // The events being handled, outermost first ("cmdGo.Click", "frmMain.Load").
  const std::vector<std::string>& EventsInProgress() const { return events_; }

  // Inside a handler, skips the rest of it (after an end it asked for); outside, nothing.
  void SkipRestOfHandler() const;

  void SetErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }

 private:
  void Fail(const RuntimeError& error);

  ProgramState& program_;
  std::vector<std::string> events_;
  ErrorReporter reporter_;
};

}  // namespace forms
