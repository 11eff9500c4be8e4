#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a test program on a bare Xvfb of its own (a free display, see start_xvfb) through
# Qt's xcb platform, with a private runtime folder and no session bus; its status is the
# program's. The server goes when the program has ended.
#   on_xvfb.sh PROGRAM [ARGUMENT...]
set -euo pipefail
# shellcheck source=x_test.sh
. "$(dirname "$0")/x_test.sh"
isolate_session
unset WAYLAND_DISPLAY WAYLAND_SOCKET QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS XDG_SESSION_TYPE
start_xvfb test
status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
