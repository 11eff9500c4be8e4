// SPDX-License-Identifier: MIT
// Whether Qt can paint on the display at all, asked before any window is shown.
#pragma once

namespace forms {

// Once the application stands: false, after one line that says so, when Qt cannot paint
// a window on this display (on X11, a visual of too few colours, such as 8 bits).
bool CheckDisplayPaints();

}  // namespace forms
