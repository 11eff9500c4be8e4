// SPDX-License-Identifier: MIT
// The end of the program, as a handler asks for it.
#pragma once

namespace forms {

// Ends the program: every window closes at once, the timers stop, no handler runs again.
// Inside a handler the rest of that handler is skipped as well.
void EndProgram(int status = 0);

}  // namespace forms
