# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by a test script that runs the program on a screen of its own: the scratch
# folder and its clean-up (scratch.sh, which brings `check` and `within` from checks.sh)
# and `start_x` (xsession.sh).
lib=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=scratch.sh
. "$lib/scratch.sh"
# shellcheck source=xsession.sh
. "$lib/xsession.sh"

# isolate_session: a private runtime folder, and no session bus: none is started for the
# program (dbus-launch), and a sanitizer build's forked starter cannot hang behind it.
isolate_session() {
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
}
