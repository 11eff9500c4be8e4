// SPDX-License-Identifier: MIT
// The entry's contract: the program's description, and its run from the start-up window
// until the program ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace forms {

class Form;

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
// else (the process then leaves with the answer's status), and otherwise runs the program as
// below, every other argument ignored.
[[noreturn]] void Run(const ProgramDescription& program, int argc, char** argv);

// Creates the application (it never sees the user's arguments) and the program's state,
// shows the start-up window and delivers events until the program ends; then the process
// leaves with the exit status (or dies of the signal that ended it).
[[noreturn]] void Run(const ProgramDescription& program);

}  // namespace forms
