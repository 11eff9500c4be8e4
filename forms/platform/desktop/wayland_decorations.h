// SPDX-License-Identifier: MIT
// Who draws a window's title bar on Wayland: a compositor that decorates windows itself
// (through xdg-decoration) draws its own; where it leaves that to the window, the window
// draws one.
#pragma once

namespace forms {

// Asks the compositor, on Wayland. Where Qt draws window decorations of its own (the
// program's start turns them off, but not on a connection handed down in WAYLAND_SOCKET,
// nor where the user turned them on), a window of Qt's tells, now, before any window
// shows. Elsewhere the program asks on a connection of its own, on a thread, once the
// first window is on the screen, so that the first frame does not wait for the answer.
void AskWhoDrawsTitleBars();

// True on Wayland where the compositor leaves the title bar to the window: the answer to
// the question above, waited for (asked now where it was not asked yet).
bool WindowDrawsItsTitleBar();

}  // namespace forms
