#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A signal that comes while a run-time error's report is on the screen ends the program:
# the report waits for its OK, and SIGTERM (a kill) or SIGHUP (a logout) must not wait
# with it. The program of one window whose Load fails shows its report on an X server of
# the test's own; the signal then ends it with the signal's status, the report's line
# printed before.
#   signal_in_report.sh FAILING_PROGRAM X11PROBE SIGNAL
set -euo pipefail
bin=$1
probe=$2
signal=$3
name=failing-program  # the name it gives itself, in its lines and the title of its report
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"
isolate_session
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FATAL_WARNINGS XDG_SESSION_TYPE

start_x report
# A shell's background job starts with SIGINT ignored, and the program keeps what it was
# started with: here it gets the default, as from a terminal.
env --default-signal=INT "$bin" >"$work/out" 2>&1 &
app=$!
pids+=("$app")
report=$(ASAN_OPTIONS=detect_leaks=0 "$probe" window "$name" 60000 || true)
check "the report of the run-time error shows" [ -n "$report" ]
number=$(kill -l "$signal")
started=${EPOCHREALTIME/./}
kill -s "$signal" "$app"
await_end "$app" 10
took=$(((${EPOCHREALTIME/./} - started) / 1000))
echo "figures: SIG$signal ended the program in $took ms"
check "SIG$signal ends the program with status $((128 + number)) (was $status)" [ "$status" = $((128 + number)) ]
check "the report's line was printed ($(head -c 300 "$work/out" | tr '\n' '|'))" \
  grep -q "^$name: .*[Oo]verflow" "$work/out"
stop_x
echo "$failures failed"
[ "$failures" -eq 0 ]
