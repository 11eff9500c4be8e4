// SPDX-License-Identifier: MIT
#include "program_end.h"

#include "program_state.h"

namespace forms {

void EndProgram(int status) { ProgramState::Current().Events().EndFromHandler(status); }

}  // namespace forms
