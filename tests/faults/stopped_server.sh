#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# An X server that stops answering mid-run (SIGSTOP, as a frozen server or a suspended
# session): a signal that ends the program (SIGTERM, SIGINT, SIGHUP) still ends it within
# 3 s, with the signal's status, though its own end waits on the server.
#   stopped_server.sh PROGRAM X11PROBE SIGNAL
set -euo pipefail
bin=$1
probe=$2
signal=$3
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"
# shellcheck source=../lib/whole_run.sh
. "$(dirname "$0")/../lib/whole_run.sh"
isolate_session
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FATAL_WARNINGS XDG_SESSION_TYPE

start_x stopped
# A shell's background job starts with SIGINT ignored, and the program keeps what it was
# started with: here it gets the default, as from a terminal.
env --default-signal=INT "$bin" >"$work/out" 2>&1 &
app=$!
pids+=("$app")
to_countdown "countdown" "$app"
# The countdown paints every second: once the server stops, the program soon waits on it.
kill -STOP "$x_pid"
# Until its main thread waits for the server's answer (Qt's round trip waits on the
# thread that reads the connection), or 5 s have gone.
waits() { grep -q futex "/proc/$app/wchan" 2>/dev/null; }
waited=yes
within 5 waits || waited=no
number=$(kill -l "$signal")
started=${EPOCHREALTIME/./}
kill -s "$signal" "$app"
await_end "$app" 10
took=$(((${EPOCHREALTIME/./} - started) / 1000))
kill -CONT "$x_pid"
echo "figures: SIG$signal with the server stopped ended the program in $took ms (its main thread waited on the server: $waited)"
check "SIG$signal ends the program with status $((128 + number)) (was $status)" [ "$status" = $((128 + number)) ]
check "within 3 s (took $took ms)" [ "$took" -le 3000 ]
stop_x
echo "$failures failed"
[ "$failures" -eq 0 ]
