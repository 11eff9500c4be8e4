// SPDX-License-Identifier: MIT
// The program as a whole as the layer sees it: the application it runs in, and the start
// from the start-up window. The description and the run are the api's (program_run.h).
#pragma once

#include <memory>
#include <string>

#include "program_run.h"

class QApplication;

namespace forms {

class ProgramState;

// The application, given only a name for its arguments (so that Qt reads no options
// from the user's command line), with the font mapping installed. The program ends
// itself: the last window closing does not end it.
std::unique_ptr<QApplication> MakeApplication(const std::string& name);

// Shows the start-up window (the first one named), as Run does once the application stands.
void StartProgram(ProgramState& state, const ProgramDescription& program);

}  // namespace forms
