// SPDX-License-Identifier: MIT
// Work that the first frame need not wait for, done once it is on the screen.
#pragma once

#include <functional>

namespace forms {

// Runs `then` in the turn of the event loop after the first window of the application
// has been painted for its first expose (on X11 its picture is with the server, on Wayland
// with the compositor by then), or never where no window shows. Each call waits for the
// first frame on its own; once that has been painted, `then` runs in the next turn.
void AfterFirstFrame(std::function<void()> then);

}  // namespace forms
