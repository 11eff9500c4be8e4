// SPDX-License-Identifier: MIT
// GNU's two options, answered before anything of the window system or of Qt is made: so
// that a terminal tells what the program is and which version it carries, with no display.
#pragma once

#include <iosfwd>
#include <optional>

#include "program_run.h"

namespace forms {

// "--help" writes the usage to `out`, "--version" the version line ("NAME VERSION"); the
// first of the two on the command line decides, and the answer is the status to end with:
// 0, or 1 with a line on `err` where `out` could not take it. Every other argument is
// ignored, Qt's own options included, and so is all after "--": then there is no answer
// and the program runs.
std::optional<int> AnswerCommandLine(const ProgramDescription& program, int argc, const char* const* argv,
                                     std::ostream& out, std::ostream& err);

}  // namespace forms
