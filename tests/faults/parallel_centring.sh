#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Many starts at once while every core is busy: whatever the window manager's timing, each
# splash, and then each launch window, has its frame's centre on the screen's centre
# (within 1 px).
#   parallel_centring.sh PROGRAM [STARTS]
set -euo pipefail
bin=$1
starts=${2:-40}
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"
isolate_session
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR

start_x centring 1024x768x24
# Every core busy, at the lowest priority so that the rest of the machine goes on.
for _ in $(seq "$(nproc)"); do
  nice -n 19 sh -c 'while :; do :; done' &
  pids+=($!)
done

apps=()
for _ in $(seq "$starts"); do
  "$bin" >/dev/null 2>&1 &
  apps+=($!)
  pids+=($!)
done

# off_centre WINDOW: prints how far the frame's centre is from the screen's (dx,dy), or
# nothing when the window cannot be read.
off_centre() {
  local left right top bottom x y w h
  IFS=, read -r left right top bottom < <(frame_extents "$1")
  x=$(win_field "$1" "Absolute upper-left X") y=$(win_field "$1" "Absolute upper-left Y")
  w=$(win_field "$1" Width) h=$(win_field "$1" Height)
  [ -n "$x" ] && [ -n "$left" ] || return 0
  echo "$((2 * (x - left) + w + left + right - 1024)),$((2 * (y - top) + h + top + bottom - 768))"
}
# Twice the offset is what off_centre gives: within 1 px means at most 2 in each.
centred() { local dx=${1%,*} dy=${1#*,}; [ -n "$1" ] && [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]; }

# The window manager places a window some time after it maps: each is given until the
# deadline to come to the centre, and only one still off centre then counts.
settles_centred() { centred "$(off_centre "$1")"; }
splashes=() off=0
for app in "${apps[@]}"; do
  win=$(visible_window "$app" 60)
  splashes+=("$win")
  [ -n "$win" ] || { off=$((off + 1)); echo "pid $app: no splash within 60 s; its windows: $(window_states "$app")"; }
done
deadline=$((SECONDS + 60))
for k in "${!apps[@]}"; do
  win=${splashes[k]}
  [ -n "$win" ] || continue
  within $((deadline > SECONDS ? deadline - SECONDS : 0)) settles_centred "$win" && continue
  off=$((off + 1))
  echo "pid ${apps[k]}: splash off centre by ($(off_centre "$win")) / 2"
done
echo "figures: $((starts - off)) of $starts splashes centred, $(nproc) cores busy"
check "every splash centred ($off of $starts not)" [ "$off" -eq 0 ]

# Each splash in turn brought forward and its Launch! clicked once, and its launch window
# awaited before the next: the launch windows open while the others still count down.
# One at a time, because the splashes stand one over the other and a launch window opens
# over them: a click must reach the splash it is meant for.
launch_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Form1$' 2>/dev/null | head -n 1; }
has_launch() { [ -n "$(launch_of "$1")" ]; }
press_launch() { timeout 60 xdotool windowactivate --sync "$1" mousemove --window "$1" 364 224 click 1 2>/dev/null; }
opened=0 launches=()
for k in "${!apps[@]}"; do
  app=${apps[k]}
  [ -n "${splashes[k]}" ] || continue
  press_launch "${splashes[k]}" || echo "pid $app: the splash was not activated within 60 s"
  within 30 has_launch "$app" || { echo "pid $app: no launch window within 30 s; its windows: $(window_states "$app")"; continue; }
  launches+=("$app $(launch_of "$app")")
  opened=$((opened + 1))
done
off=0
deadline=$((SECONDS + 60))
for entry in "${launches[@]}"; do
  read -r app win <<<"$entry"
  within $((deadline > SECONDS ? deadline - SECONDS : 0)) settles_centred "$win" && continue
  off=$((off + 1))
  echo "pid $app: launch window off centre by ($(off_centre "$win")) / 2"
done
echo "figures: $((opened - off)) of $opened launch windows centred"
check "every launch window opened ($opened of $starts)" [ "$opened" -eq "$starts" ]
check "every launch window centred ($off of $opened not)" [ "$off" -eq 0 ]

stop_x
echo "$failures failed"
[ "$failures" -eq 0 ]
