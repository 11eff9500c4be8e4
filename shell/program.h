// The program as a whole: its description, the one instance of each window, the
// dispatcher every handler runs through, and the end of the program.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "basic.h"

class QApplication;

namespace forms {

class Form;

// Names the program and its windows; the first window is the start-up window.
struct ProgramDescription {
  std::string name;         // shown in the title of an error report
  std::string versionText;  // the version the program reports
  std::string appId;        // the desktop entry's name, without ".desktop"
  std::string iconResource;
  struct Window {
    std::string name;
    std::function<Form&()> reference;  // the first reference creates the window
  };
  std::vector<Window> windows;
};

// The application, given only a name for its arguments (so that Qt reads no options
// from the user's command line), with the font mapping installed. The program ends
// itself: the last window closing does not end it.
std::unique_ptr<QApplication> MakeApplication(const std::string& name);

// Provided by the program itself; the entry hands it to Run.
const ProgramDescription& TheProgram();

// Creates the application (it never sees the user's arguments), shows the start-up
// window and delivers events until the program ends. Returns the exit status.
int Run(const ProgramDescription& program);

// Shows the start-up window (the first one named), as Run does once the application stands.
void StartProgram(const ProgramDescription& program);

// Told of every window right after it is created, before its Load runs (for tests).
void SetCreationObserver(std::function<void(Form&)> observer);

// Every handler runs through here. A RuntimeError is reported and ends the program with
// status 1; once the program has ended, no handler runs again. Nested calls (a Load run
// from inside a Click) let the outermost one do the catching.
void Dispatch(const std::string& event, const std::function<void()>& handler);
// The events being handled, outermost first ("cmdGo.Click", "frmMain.Load").
const std::vector<std::string>& EventsInProgress();

// Ends the program: every window closes at once, the timers stop, no handler runs again.
// Inside a handler the rest of that handler is skipped as well.
void EndProgram(int status = 0);
bool ProgramEnded();
int ExitStatus();

// How a runtime error is reported: by default a message box and a line on standard error.
using ErrorReporter = std::function<void(const RuntimeError&)>;
void SetErrorReporter(ErrorReporter reporter);
std::string ErrorReportText(const RuntimeError& error);

// The windows that exist, in the order they were created.
std::vector<Form*> LoadedForms();

// Drops every window and clears the end, so a test can start the program afresh.
void ResetProgram();

// Drops every window, then the clock: what must go before the application does.
void ShutdownProgram();

namespace detail {
Form* FindForm(std::type_index type);
void AddForm(std::type_index type, std::unique_ptr<Form> form);
void RunLoad(Form& form);
}  // namespace detail

// The one instance of a window class, created (and loaded) by its first reference.
template <typename F>
F& Instance() {
  if (Form* existing = detail::FindForm(typeid(F))) return static_cast<F&>(*existing);
  auto created = std::make_unique<F>();
  F& form = *created;
  detail::AddForm(typeid(F), std::move(created));
  detail::RunLoad(form);
  return form;
}

template <typename F>
bool IsLoaded() {
  return detail::FindForm(typeid(F)) != nullptr;
}

}  // namespace forms
