// SPDX-License-Identifier: MIT
// An exit from inside Qt while the program runs (Xlib's own exit, or a lost display the
// message handler sees): the program's end must run first, in its order, not in whatever
// order static destruction would take its windows. The run says what that end is.
#pragma once

#include <functional>

namespace forms {

// The end to run; an empty function when there is nothing left to end.
void SetInsideEnd(std::function<void()> end);
// Runs it once, on the application's thread only (from any other it does nothing).
void RunInsideEnd();

}  // namespace forms
