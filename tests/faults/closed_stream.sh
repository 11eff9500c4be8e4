#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program started with one of its standard descriptors closed (a shell's 2>&-, a
# service started without them): the descriptor is /dev/null while it runs, so that the X
# connection never takes its number and no line the program prints goes into the X
# protocol stream, and the whole run, from Launch! to Alt+X, ends with status 0. Qt's
# screen lines (QT_LOGGING_RULES) are printed once the X connection is open.
#   closed_stream.sh PROGRAM X11PROBE DESCRIPTOR
set -euo pipefail
bin=$1
probe=$2
fd=$3
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"
# shellcheck source=../lib/whole_run.sh
. "$(dirname "$0")/../lib/whole_run.sh"
isolate_session
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FATAL_WARNINGS XDG_SESSION_TYPE

start_x streams
what="descriptor $fd closed"
(
  case $fd in
    0) exec 0<&- ;;
    1) exec 1>&- ;;
    2) exec 2>&- ;;
  esac
  exec env QT_LOGGING_RULES='qt.qpa.screen.debug=true' "$bin"
) >"$work/out" 2>"$work/err" </dev/null &
app=$!
pids+=("$app")
to_countdown "$what" "$app"
# What the descriptor is while the program runs.
check "$what: it is /dev/null while the program runs ($(readlink "/proc/$app/fd/$fd" || echo closed))" \
  [ "$(readlink "/proc/$app/fd/$fd")" = /dev/null ]
to_the_end "$what" "$app"
stop_x
echo "$failures failed"
[ "$failures" -eq 0 ]
