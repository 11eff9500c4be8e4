#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end on Wayland: the installed program on weston, a compositor with a seat that
# activates and focuses windows as a desktop does. Weston runs on its X11 backend inside
# our own Xvfb, so xdotool drives it through weston's window and x11probe reads back what
# weston shows.
#   wayland.sh BUILD_DIR X11PROBE CLOCK_LOG_LIBRARY
# Every wait allows for a loaded machine; the run's moments are held to the program's own
# clock (program_clock.sh), not to how fast the machine lets them reach the screen.
set -euo pipefail
build=$1
probe=$2
clock_log=$3
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"
# shellcheck source=../lib/program_clock.sh
. "$(dirname "$0")/../lib/program_clock.sh"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
bin="$work/prefix/bin/talvor-launch"

start_xvfb wayland 1280x1024x24

# Weston's sockets live in a runtime directory of our own.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
background=404040
cat >"$work/weston.ini" <<EOF
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff$background
EOF
socket=talvor-wayland
weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket=$socket \
  --config="$work/weston.ini" --log="$work/weston.log" &
pids+=($!)
within 60 test -S "$XDG_RUNTIME_DIR/$socket" || true
output=
weston_window() { output=$(xdotool search --class weston 2>/dev/null | head -n 1); [ -n "$output" ]; }
within 60 weston_window || true
# No X window manager: the keys go to weston's window, whatever the pointer does.
xdotool windowfocus "$output"
# The pointer weston draws stays where it was last: keep it in a corner, off what we read.
park() { xdotool mousemove --window "$output" 1023 767; }
# Weston's window opened under the pointer and may not have heard it come in: the pointer
# leaves it and comes back, so that weston follows it from now on.
xdotool mousemove 1279 1023
park
if ! check "weston is up on $DISPLAY" [ -n "$output" ]; then tail -n 20 "$work/weston.log"; exit 1; fi

now() { "$probe" now | cut -d. -f1; }
# Waits (up to 60 s) until weston shows exactly one box of W x H on its background and
# sets bx, by to its top-left corner.
await_box() {
  local box=
  box_is() {
    box=$("$probe" bounds "$output" "$background" || true)
    [ "${box#* * }" = "$1 $2" ]
  }
  within 60 box_is "$@" || { echo "  weston shows: ${box:-its bare background}"; return 1; }
  read -r bx by _ <<<"$box"
}
start_program() {
  env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket TALVOR_CLOCK_LOG="$work/$1.clock" \
    LD_PRELOAD="$clock_log" "$bin" >"$work/$1.out" 2>&1 &
  app=$!
  pids+=("$app")
}

# The splash's gradient as it is on X11, at columns across it, on two rows of bare
# background: above the panel and below the button.
gradient=("0 14145a" "107 143280" "214 1450a5" "321 146ecb" "428 148cf0")
splash_rgb() { "$probe" rgb "$output" $((sx + $1)) $((sy + $2)); }
gradient_shown() {
  local column wanted row seen
  for entry in "${gradient[@]}"; do
    read -r column wanted <<<"$entry"
    for row in 20 250; do
      seen=$(splash_rgb "$column" "$row")
      [ "$seen" = "$wanted" ] || { echo "  at ($column, $row): $seen, not $wanted"; return 1; }
    done
  done
}
# The focused "Launch!" wears a black ring; without the focus its edge is white.
launch_focused() { "$probe" pixel "$output" $((sx + 330)) $((sy + 208)) 000000 "$1" >/dev/null; }

# The launch window with its own title bar (weston leaves that to the window): its client
# area of 471 x 458 under a 30-pixel bar, no border.
launch_box=(471 488)
client() { cx=$bx cy=$((by + 30)); }

# --- The whole run -------------------------------------------------------------------
park
started=$(now)
start_program run
check "the splash appears, 429 x 255" await_box 429 255
sx=$bx sy=$by
appeared=$(now)
gradient_ok=false
within 1 gradient_shown >/dev/null && gradient_ok=true
echo "figures: splash shown $((appeared - started)) ms after start, gradient $(($(now) - appeared)) ms after that"
check "the gradient within 1 s of the splash's first frame" $gradient_ok
$gradient_ok || gradient_shown || true
check "the compositor activates the splash: Launch! holds the focus" launch_focused 30000
check "the gradient once the splash is active" gradient_shown
# Another window takes the whole screen and the focus, and goes again.
WAYLAND_DISPLAY=$socket weston-fullscreen -w 1024 -h 768 >"$work/other.out" 2>&1 &
other=$!
pids+=("$other")
check "another window takes the screen" await_box 1024 768
kill "$other" 2>/dev/null || true
wait "$other" 2>/dev/null || true
check "the splash is back" await_box 429 255
check "the splash is active again" launch_focused 30000
check "the gradient after the focus went and came back" gradient_shown
import -window "$output" "$work/splash.png" 2>/dev/null || true

xdotool key space # the focused "Launch!"
check "Launch! opens the launch window, ${launch_box[0]} x ${launch_box[1]} with its title bar" \
  await_box "${launch_box[@]}"
# Drawn in software, both windows on shared memory: nothing of Mesa's (its EGL, gbm, the
# drivers) is ever loaded, and the title bar is ours without Qt's decorations.
no_gl() { ! grep -qE 'libEGL_mesa|libgbm|_dri\.so' "/proc/$app/maps"; }
check "no OpenGL driver loaded (Mesa's EGL, gbm, a DRI driver)" no_gl
client
# The frame's green, then the moment it goes; the Exit button's light orange. The limits
# are far beyond the run's 21 s: a loaded machine stretches the program's timeline.
"$probe" steps "$output" 120000 pixel:$((cx + 350)),$((cy + 60)),c0ffc0 notpixel:$((cx + 350)),$((cy + 60)),c0ffc0 \
  >"$work/liftoff.seen" &
lift_watch=$!
"$probe" pixel "$output" $((cx + 354)) $((cy + 418)) ffe0c0 120000 >"$work/exit.seen" &
exit_watch=$!
pids+=("$lift_watch" "$exit_watch")
shown_at() { "$probe" pixel "$output" $((cx + $1)) $((cy + $2)) "$3" 30000 >/dev/null; }
check "Ground Zero's frame is shown" shown_at 350 60 c0ffc0
# A drag on the bottom-right corner of the border, at a hand's pace (a resizable window
# grows by it): the window keeps its size.
xdotool mousemove --window "$output" $((bx + launch_box[0] - 1)) $((by + launch_box[1] - 1))
for step in "mousedown 1" "mousemove_relative 40 30" "mousemove_relative 40 30" "mouseup 1"; do
  sleep 0.2
  # shellcheck disable=SC2086
  xdotool $step
done
park
check "the launch window keeps its size when its corner is dragged" await_box "${launch_box[@]}"

wait "$lift_watch" || true
wait "$exit_watch" || true
# The lift-off at 11 s and Exit at 20.18 s after Load on the program's clock, and each
# on the screen no sooner than its tick.
clock="$work/run.clock"
exit_k=$(exit_tick "$clock")
check_tick_time "$clock" "the lift-off tick (11)" 11 11000
check_tick_time "$clock" "the tick that shows Exit (tick ${exit_k:-none})" "${exit_k:-0}" 20180
check_shown_after "the frame hidden at the lift-off" "$(sed -n '3s/ .*//p' "$work/liftoff.seen" | grep -v '^-$' || true)" \
  "$(tick_due "$clock" 11)"
check_shown_after "Exit" "$(cat "$work/exit.seen")" "$(tick_due "$clock" "${exit_k:-0}")"
import -window "$output" "$work/launch.png" 2>/dev/null || true
# A drag on the title bar, away from its close button, moves the window with the pointer.
was_x=$bx was_y=$by
xdotool mousemove --window "$output" $((bx + 100)) $((by + 15))
for step in "mousedown 1" "mousemove_relative 30 20" "mousemove_relative 30 20" "mouseup 1"; do
  sleep 0.2
  # shellcheck disable=SC2086
  xdotool $step
done
park
moved_by() { await_box "${launch_box[@]}" && [ $((bx - was_x)) = "$1" ] && [ $((by - was_y)) = "$2" ]; }
check "a drag on the title bar moves the window by the drag (from $was_x,$was_y)" within 30 moved_by 60 40
xdotool key alt+x
await_end "$app" 30
check "Alt+X ends the program with status 0 (was $status)" [ "$status" = 0 ]
check "the whole run said nothing (it printed: $(head -c 300 "$work/run.out"))" [ ! -s "$work/run.out" ]

# --- The close button of the title bar -----------------------------------------------
start_program close
check "the splash appears again" await_box 429 255
xdotool mousemove --window "$output" $((bx + 364)) $((by + 224)) click 1
park
check "a click on Launch! opens the launch window" await_box "${launch_box[@]}"
# The close button is the bar's right end, 24 pixels square, 3 in from the edge.
xdotool mousemove --window "$output" $((bx + launch_box[0] - 3 - 12)) $((by + 15)) click 1
park
await_end "$app" 30
check "the close button ends the program with status 0 (was $status)" [ "$status" = 0 ]

# The pictures stay for a look when TALVOR_SHOTS names a directory.
[ -n "${TALVOR_SHOTS:-}" ] && cp "$work"/*.png "$TALVOR_SHOTS"/ 2>/dev/null
echo "$failures failed"
[ "$failures" -eq 0 ]
