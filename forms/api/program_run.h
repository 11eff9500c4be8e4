// SPDX-License-Identifier: MIT
// The entry's contract: the program's description, and its run from the start-up window
// until the program ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace forms {

class Form;
class ProgramState;  // the layer's own; a program's code only passes it on

// Names the program and its windows; the first window is the start-up window.
struct ProgramDescription {
  std::string name;         // shown in the title of an error report
  std::string versionText;  // the version the program reports (--version)
  std::string summary;      // one line: what the program is (--help)
  std::string appId;        // the desktop entry's name, without ".desktop"
  std::string iconResource;
  struct Window {
    std::string name;
    std::function<Form&()> reference;  // the first reference creates the window
  };
  std::vector<Window> windows;
};

// The program's entry: answers --help and --version (command_line.h) before anything
// else, and otherwise runs the program as below, every other argument ignored.
int Run(const ProgramDescription& program, int argc, char** argv);

// Creates the application (it never sees the user's arguments) and the program's state,
// shows the start-up window and delivers events until the program ends. Returns the exit
// status. `stateStands` runs once the state does, before any window is made (benchmarks
// watch the run through it).
int Run(const ProgramDescription& program, const std::function<void(ProgramState&)>& stateStands = {});

}  // namespace forms
