// SPDX-License-Identifier: MIT
// The runtime folder Qt asks for at start-up. On every platform Qt 6.4 looks there for
// Flatpak's "flatpak-info" as it makes the application. Qt takes XDG_RUNTIME_DIR only where
// it is a folder, not a symbolic link to one, owned by the effective user and with no
// access for anyone else (mode 700, the set-ID and sticky bits aside); for anything else,
// or where it is unset, it complains in a line and makes a folder in TMPDIR (in the
// filesystem's root where TMPDIR names nothing), or makes the folder named where there is
// none.
#pragma once

namespace forms {

// Before the application is made, once the platform is settled. Where XDG_RUNTIME_DIR
// names no folder Qt takes, Qt is given one: the user's /run/user/UID, or else a private
// folder in the user's own cache folder, ~/.cache/talvor-launch-runtime. Each is judged on
// the folder opened, never through a link; nothing is made or changed that is not the
// user's own. A Wayland socket named in the folder it had is named by its full path.
// False, once one line has said why, where no such folder can be had.
bool GiveQtARuntimeFolder();

}  // namespace forms
