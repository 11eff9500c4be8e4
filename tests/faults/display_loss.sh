#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X server goes away under the running program, at one stage of a run: the program
# ends by itself with status 1 and one line saying the display was lost. No signal, no
# core, no wait. Each stage is first seen on the screen, then the server goes.
#   display_loss.sh PROGRAM X11PROBE [MOMENT...]
# MOMENT: splash, opening, countdown, ascent or exit; all of them when none is named.
set -euo pipefail
bin=$1
probe=$2
shift 2
name=$(basename "$bin")
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"
isolate_session
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_FATAL_WARNINGS

# The probe is a test tool: its own leaks at exit are not the program's.
probe() { ASAN_OPTIONS=detect_leaks=0 "$probe" "$@"; }
launch() { xdotool mousemove --window "$splash" 364 224 click 1 && launch=$(probe window Form1 15000); }
# Each stage, confirmed by what the screen shows (window pixels): the gradient's first
# column, dark (20, 20, 90); the launch window mapped; the dial's dark red from step 2 with
# the frame's green still there; the frame gone and the spacecraft off its pad (the tip of
# its nose, dark red at (199, 392) until the first ascent step); the Exit button's orange.
# The limits are the nominal times and then some, for a loaded machine.
reached_splash() { probe pixel "$splash" 0 0 14145a 10000 >/dev/null; }
reached_opening() { launch; }
reached_countdown() {
  launch && probe pixel "$launch" 70 40 800000 10000 >/dev/null &&
    [ "$(probe rgb "$launch" 350 60)" = c0ffc0 ]
}
reached_ascent() {
  launch && probe pixel "$launch" 350 60 c0ffc0 10000 >/dev/null &&
    probe notpixel "$launch" 350 60 c0ffc0 20000 >/dev/null &&
    probe notpixel "$launch" 199 392 800000 5000 >/dev/null &&
    [ "$(probe rgb "$launch" 354 418)" != ffe0c0 ]
}
reached_exit() { launch && probe pixel "$launch" 354 418 ffe0c0 40000 >/dev/null; }
declare -A seen_as=(
  [splash]="the gradient painted"
  [opening]="the launch window mapped"
  [countdown]="the dial filled by step 2, the frame still there"
  [ascent]="the frame gone, the spacecraft off its pad, no Exit yet"
  [exit]="the Exit button shown"
)
declare -A described=(
  [splash]="while the splash shows"
  [opening]="as the launch window opens"
  [countdown]="during the countdown"
  [ascent]="during the ascent"
  [exit]="with the Exit button shown"
)
[ $# -gt 0 ] || set -- splash opening countdown ascent exit

for stage in "$@"; do
  moment=${described[$stage]:?unknown moment $stage}
  start_x "loss-$stage"
  out="$work/loss-$stage.out"
  "$bin" >"$out" 2>&1 &
  app=$!
  pids+=("$app")
  splash=$(visible_window "$app" 30)
  check "$moment: the splash shows within 30 s" [ -n "$splash" ]
  before=$failures
  check "$moment: seen on the screen: ${seen_as[$stage]}" "reached_$stage"
  if [ "$failures" -ne "$before" ]; then
    echo "$failures failed (stopped: the server would go at another moment)"
    exit 1
  fi
  check "$moment: still running before the server goes" kill -0 "$app"
  stop_x
  await_end "$app" 10
  check "$moment: status 1 (was $status)" [ "$status" = 1 ]
  check "$moment: one line ($(wc -l <"$out") lines: $(head -c 400 "$out" | tr '\n' '|'))" [ "$(wc -l <"$out")" -eq 1 ]
  check "$moment: it says the connection to the display was lost ($(head -n 1 "$out"))" \
    bash -c '[[ $1 == "$2: "* ]] && grep -q "connection to the display was lost" <<<"$1"' _ "$(head -n 1 "$out")" "$name"
done

echo "$failures failed"
[ "$failures" -eq 0 ]
