// SPDX-License-Identifier: MIT
// Whether a Wayland compositor leaves title bars to the windows, asked on a connection of
// the program's own, so that Qt needs no decorations of its own to tell.
#pragma once

#include <QString>
#include <optional>

namespace forms {

// Asks the compositor at `socket` (a path) as a window with a title bar would: true where
// it has no xdg-decoration manager, or answers a window that asks to be decorated with
// "decorate yourself"; false where it decorates the window itself; nothing where it cannot
// be asked, or gives no answer within `timeoutMs`. The window it asks with is never given a
// picture, so it never shows.
std::optional<bool> CompositorLeavesTitleBars(const QString& socket, int timeoutMs);

}  // namespace forms
