// SPDX-License-Identifier: MIT
// Who draws a window's title bar on Wayland: a compositor that decorates windows itself
// (through xdg-decoration) draws its own; where it leaves that to the window, the window
// draws one.
#pragma once

namespace forms {

// True on Wayland where the compositor leaves the title bar to the window. Asked of the
// compositor once, the first time; call it before any window shows.
bool WindowDrawsItsTitleBar();

}  // namespace forms
