// SPDX-License-Identifier: MIT
// The program as a whole: its description, the application it runs in, and the run from
// the start-up window until the program ends.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;

namespace forms {

class Form;
class ProgramState;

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

// Creates the application (it never sees the user's arguments) and the program's state,
// shows the start-up window and delivers events until the program ends. Returns the exit
// status. `stateStands` runs once the state does, before any window is made (benchmarks
// watch the run through it).
int Run(const ProgramDescription& program, const std::function<void(ProgramState&)>& stateStands = {});

// Shows the start-up window (the first one named), as Run does once the application stands.
void StartProgram(ProgramState& state, const ProgramDescription& program);

}  // namespace forms
