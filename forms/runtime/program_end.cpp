// SPDX-License-Identifier: MIT
#include "program_end.h"

#include "program_state.h"

namespace forms {

// The end is the state's; the dispatcher then skips the rest of the handler that asked.
void EndProgram(int status) {
  ProgramState& program = ProgramState::Current();
  program.End(status);
  program.Events().SkipRestOfHandler();
}

}  // namespace forms
