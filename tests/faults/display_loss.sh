#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X server goes away under the running program, at each stage of a run: the program
# ends by itself with status 1 and one line saying the display was lost. No signal, no
# core, no wait.
#   display_loss.sh PROGRAM X11PROBE
set -euo pipefail
bin=$1
probe=$2
name=$(basename "$bin")
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"
isolate_session
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_FATAL_WARNINGS

# moment | what to do before the server goes (in a shell, with $app and $splash set)
moments=(
  "while the splash shows|sleep 0.3"
  "as the launch window opens|launch && sleep 0.2"
  "during the countdown, 3 s after Launch!|launch && sleep 3"
  "during the ascent, 12.5 s after Launch!|launch && sleep 12.5"
  "with the Exit button shown|launch && exit_shown"
)
# The probe is a test tool: its own leaks at exit are not the program's.
probe() { ASAN_OPTIONS=detect_leaks=0 "$probe" "$@"; }
exit_shown() { probe pixel "$(probe window Form1 15000)" 354 418 ffe0c0 40000 >/dev/null; }

i=0
for row in "${moments[@]}"; do
  IFS='|' read -r moment before <<<"$row"
  i=$((i + 1))
  start_x "loss$i"
  out="$work/loss$i.out"
  "$bin" >"$out" 2>&1 &
  app=$!
  pids+=("$app")
  splash=$(visible_window "$app" 15)
  check "$moment: the splash shows" [ -n "$splash" ]
  launch() { xdotool mousemove --window "$splash" 364 224 click 1; }
  eval "$before" || check "$moment: the stage was reached" false
  kill -0 "$app" 2>/dev/null || check "$moment: still running before the server went" false
  stop_x
  await_end "$app" 10
  check "$moment: status 1 (was $status)" [ "$status" = 1 ]
  check "$moment: one line ($(wc -l <"$out") lines: $(head -c 400 "$out" | tr '\n' '|'))" [ "$(wc -l <"$out")" -eq 1 ]
  check "$moment: it says the connection to the display was lost ($(head -n 1 "$out"))" \
    bash -c '[[ $1 == "$2: "* ]] && grep -q "connection to the display was lost" <<<"$1"' _ "$(head -n 1 "$out")" "$name"
done

echo "$failures failed"
[ "$failures" -eq 0 ]
