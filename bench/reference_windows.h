// SPDX-License-Identifier: MIT
// The windows the program's start-up is measured against, each run in a process of its own:
// the bare window, a frameless Qt window of the splash's size filled with its back colour;
// and the floor window, one hand-written widget that draws the whole splash (gradient,
// frame, captions, button) with its fonts set up on a worker thread meanwhile.
#pragma once

namespace bench {

int RunBareWindow();
int RunFloorWindow();

}  // namespace bench
