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

# stage | when the display goes | what the screen shows first (window pixels) | the window
#   it shows in, then the probe's looks at it, split by ';': pixel X Y RGB MS (that colour
#   within MS), notpixel X Y RGB MS (another colour within MS), is X Y RGB, isnot X Y RGB
# The gradient's first column is dark (20, 20, 90); the dial is dark red from step 2 while
# the frame's light green is still there; at lift-off the frame goes and the spacecraft
# leaves its pad (the tip of its nose, dark red at (199, 392) until the first ascent step);
# Exit's light orange comes last. The limits are the nominal times many times over: a
# loaded machine slows the test and stretches the program's timeline (a tick that comes a
# period late counts the next period from then on).
stages=(
  "splash|while the splash shows|the gradient painted|splash pixel 0 0 14145a 30000"
  "opening|as the launch window opens|the launch window mapped|launch"
  "countdown|during the countdown|the dial filled by step 2, the frame still there|launch pixel 70 40 800000 30000; is 350 60 c0ffc0"
  "ascent|during the ascent|the frame gone, the spacecraft off its pad, no Exit yet|launch pixel 350 60 c0ffc0 30000; notpixel 350 60 c0ffc0 120000; notpixel 199 392 800000 30000; isnot 354 418 ffe0c0"
  "exit|with the Exit button shown|the Exit button shown|launch pixel 354 418 ffe0c0 120000"
)
# reached WINDOW LOOKS: the launch window opened first (clicked on the splash's Launch!)
# when WINDOW is "launch", then every look holds.
reached() {
  local window=$1 looks=$2 look w
  if [ "$window" = launch ]; then
    xdotool mousemove --window "$splash" 364 224 click 1 && launch=$(probe window Form1 30000) || return 1
    w=$launch
  else
    w=$splash
  fi
  IFS=';' read -ra looks <<<"$looks"
  for look in "${looks[@]}"; do
    read -ra look <<<"$look"
    case ${look[0]} in
      pixel | notpixel) probe "${look[0]}" "$w" "${look[@]:1}" >/dev/null || return 1 ;;
      is) [ "$(probe rgb "$w" "${look[1]}" "${look[2]}")" = "${look[3]}" ] || return 1 ;;
      isnot) [ "$(probe rgb "$w" "${look[1]}" "${look[2]}")" != "${look[3]}" ] || return 1 ;;
    esac
  done
}
[ $# -gt 0 ] || set -- splash opening countdown ascent exit

for stage in "$@"; do
  row=$(printf '%s\n' "${stages[@]}" | grep "^$stage|") || { echo "unknown moment $stage"; exit 2; }
  IFS='|' read -r _ moment seen_as looks <<<"$row"
  start_x "loss-$stage"
  out="$work/loss-$stage.out"
  "$bin" >"$out" 2>&1 &
  app=$!
  pids+=("$app")
  splash=$(visible_window "$app" 60)
  check "$moment: the splash shows within 60 s" [ -n "$splash" ]
  before=$failures
  read -r window looks <<<"$looks"
  check "$moment: seen on the screen: $seen_as" reached "$window" "$looks"
  if [ "$failures" -ne "$before" ]; then
    echo "$failures failed (stopped: the server would go at another moment)"
    exit 1
  fi
  check "$moment: still running before the server goes" kill -0 "$app"
  stop_x
  check_ends_with_one_line "$moment" "$app" "$out" "$name" "connection to the display was lost"
done

echo "$failures failed"
[ "$failures" -eq 0 ]
