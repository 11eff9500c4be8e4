// SPDX-License-Identifier: MIT
// The runtime folder Qt asks for at start-up. On every platform Qt 6.4 looks there for
// Flatpak's "flatpak-info" as it makes the application; when XDG_RUNTIME_DIR names no
// private folder of the user's own, it complains in a line and makes one in /tmp (unset),
// or makes the folder named (one that does not exist).
#pragma once

namespace forms {

// Before the application is made, once the platform is settled. Where XDG_RUNTIME_DIR
// names no folder of the user's own with mode 0700, Qt is given one: the user's
// /run/user/UID, or else a private folder in the user's own cache folder. Never one of
// another user's. A Wayland socket named in the folder it had is named by its full path.
void GiveQtARuntimeFolder();

}  // namespace forms
