#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: the installed program on its own Xvfb with openbox, driven with xdotool.
#   e2e.sh BUILD_DIR X11PROBE
# Every wait has a limit: a program that does not end, a window that does not come, shows
# as a failed check by name, never as a run that hangs.
set -euo pipefail
build=$1
probe=$2
# shellcheck source=../lib/scratch.sh
. "$(dirname "$0")/../lib/scratch.sh"
# shellcheck source=../lib/checks.sh
. "$(dirname "$0")/../lib/checks.sh"
# A check the rest of the run stands on: when it fails, the run stops there, by its name.
require() {
  local before=$failures
  check "$@"
  if [ "$failures" -ne "$before" ]; then
    echo "$failures failed (stopped: the rest depends on it)"
    exit 1
  fi
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
bin="$work/prefix/bin/talvor-launch"

# Without a display the program says so in one line and ends with status 1.
set +e
timeout -s KILL 10 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" >"$work/nodisplay.out" 2>&1
status=$?
set -e
check "no display: status 1 within 10 s (was $status; 137: still running, killed)" [ "$status" -eq 1 ]
check "no display: one line ($(head -c 120 "$work/nodisplay.out"))" [ "$(wc -l <"$work/nodisplay.out")" -eq 1 ]
# A display that is named but cannot be reached: the same, and the line says which.
set +e
timeout -s KILL 10 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9999 "$bin" >"$work/unreachable.out" 2>&1
status=$?
set -e
check "unreachable display: status 1 within 10 s (was $status; 137: still running, killed)" [ "$status" -eq 1 ]
check "unreachable display: one line naming it ($(head -c 120 "$work/unreachable.out"))" \
  bash -c "[ \$(wc -l <'$work/unreachable.out') -eq 1 ] && grep -q ':9999' '$work/unreachable.out'"

# A screen of our own and a real window manager on it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
require "Xvfb names its display within 5 s" [ -s "$work/display" ]
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.05; done
require "openbox manages the screen within 5 s" bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"

# Sets `status` to the program's exit status once it has ended. A program still running
# after 5 s is killed, and `status` says so.
await_exit() {
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$1" 2>/dev/null; then
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    status="still running after 5 s"
    return
  fi
  status=0
  wait "$1" || status=$?
}
# The first window the program maps, within 10 s; empty if none comes.
window_of() { timeout 10 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1 || true; }
# Form1's window within 5 s; empty if it does not come.
launch_window() { "$probe" window Form1 5000 || true; }
activate() { timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1; }
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' '; }
abs_x() { xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p'; }
abs_y() { xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p'; }
# The sizes a window's icon offers the window manager, smallest first: "16 32".
icon_sizes() { xprop -id "$1" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sed 's/[^0-9 ]//g' | awk '{ print $1 }' | sort -n | xargs; }

# --- The whole run -------------------------------------------------------------------
"$bin" >"$work/run.out" 2>&1 &
app=$!
pids+=("$app")
splash=$(window_of "$app")
require "the splash window appears within 10 s" [ -n "$splash" ]
sleep 0.3  # let the window manager settle its placement
check "splash is 429 x 255" [ "$(xwininfo -id "$splash" | sed -n 's/.*Width: *//p')x$(xwininfo -id "$splash" | sed -n 's/.*Height: *//p')" = "429x255" ]
check "splash centred at (425, 384), is ($(abs_x "$splash"), $(abs_y "$splash"))" \
  [ "$(abs_x "$splash"),$(abs_y "$splash")" = "425,384" ]
check "splash borderless (frame extents $(frame_extents "$splash"))" [ "$(frame_extents "$splash")" = "0,0,0,0" ]
check "splash skips the taskbar" bash -c "xprop -id $splash _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
check "splash icon in every size of app.ico: 16 32 48 ($(icon_sizes "$splash"))" [ "$(icon_sizes "$splash")" = "16 32 48" ]
check "gradient starts at (20, 20, 90): $("$probe" rgb "$splash" 0 0)" [ "$("$probe" rgb "$splash" 0 0)" = "14145a" ]
check "gradient ends at (20, 140, 240): $("$probe" rgb "$splash" 428 254)" [ "$("$probe" rgb "$splash" 428 254)" = "148cf0" ]
check "Launch! holds the keyboard focus" [ "$(xdotool getwindowfocus)" = "$splash" ]
# Another window covers part of the splash and goes: that part is plain dark blue until a
# click on the bare background paints the gradient again.
"$probe" cover 435 394 60 40 300
sleep 0.3
check "uncovered area plain dark blue: $("$probe" rgb "$splash" 20 20)" [ "$("$probe" rgb "$splash" 20 20)" = "0000c0" ]
check "gradient kept outside it: $("$probe" rgb "$splash" 80 20)" [ "$("$probe" rgb "$splash" 80 20)" != "0000c0" ]
xdotool mousemove --window "$splash" 20 230 click 1
sleep 0.3
check "a background click paints the gradient again: $("$probe" rgb "$splash" 20 20)" [ "$("$probe" rgb "$splash" 20 20)" != "0000c0" ]

pressed=$("$probe" now)
xdotool key space  # the focused "Launch!"
launch=$(launch_window)
mapped=$("$probe" now)  # Load came between the key press and this
require "Form1 appears within 5 s of Launch!" [ -n "$launch" ]
# The frame's green, then the moment it goes; the Exit button's light orange.
{ "$probe" pixel "$launch" 350 60 c0ffc0 5000 >/dev/null && "$probe" notpixel "$launch" 350 60 c0ffc0 16000; } >"$work/liftoff.ms" &
lift_watch=$!
pids+=("$lift_watch")
"$probe" pixel "$launch" 354 418 ffe0c0 26000 >"$work/exit.ms" &
exit_watch=$!
pids+=("$exit_watch")
sleep 0.5
check "splash hidden after Launch!" bash -c "! xwininfo -id $splash | grep -q IsViewable"
hints=$(xprop -id "$launch" WM_NORMAL_HINTS)
check "Form1 fixed size: minimum = maximum = 471 x 458" bash -c \
  "grep -q 'minimum size: 471 by 458' <<<'$hints' && grep -q 'maximum size: 471 by 458' <<<'$hints'"
motif=$(xprop -id "$launch" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ' ')
IFS=, read -r mflags mfunctions mdecorations _ <<<"$motif"
check "Form1 offers no minimize or maximize (motif hints $motif)" bash -c \
  "(( ($mflags & 1) && !($mfunctions & 24) )) && (( ($mflags & 2) && !($mdecorations & 96) ))"
check "Form1's icon in every size of talvor.ico: 16 32 ($(icon_sizes "$launch"))" [ "$(icon_sizes "$launch")" = "16 32" ]
read -r left right top bottom < <(frame_extents "$launch" | tr , ' ')
cx=$(($(abs_x "$launch") - left + (471 + left + right) / 2))
cy=$(($(abs_y "$launch") - top + (458 + top + bottom) / 2))
check "Form1's frame centred on the screen (centre $cx, $cy)" bash -c "$(declare -f near); near $cx 640 1 && near $cy 512 1"

# The dial is not kept: covered and uncovered, it is gone until the next step draws it.
"$probe" pixel "$launch" 70 40 800000 5000 >/dev/null  # step 2 fills it
"$probe" cover "$(($(abs_x "$launch") + 60))" "$(($(abs_y "$launch") + 30))" 30 30 200
sleep 0.1
check "the uncovered dial is gone: $("$probe" rgb "$launch" 70 40)" [ "$("$probe" rgb "$launch" 70 40)" != "800000" ]
check "the next step draws it again" bash -c "'$probe' pixel $launch 70 40 800000 1500 >/dev/null"

wait "$lift_watch" || true
wait "$exit_watch" || true
check_launch_timeline "$pressed" "$mapped" "$work/liftoff.ms" "$work/exit.ms" Form1
check "Form1 takes the focus within 5 s" activate "$launch"
xdotool key alt+x
await_exit "$app"
check "Alt+X ends the program with status 0 (was $status)" [ "$status" = 0 ]

# --- Closing the launch window through the window manager -----------------------------
"$bin" >"$work/close.out" 2>&1 &
app=$!
pids+=("$app")
splash=$(window_of "$app")
require "the second run's splash appears within 10 s" [ -n "$splash" ]
xdotool mousemove --window "$splash" 364 224 click 1
launch=$(launch_window)
require "the second run's Form1 appears within 5 s of the click" [ -n "$launch" ]
check "Form1 takes the focus within 5 s" activate "$launch"
xdotool key alt+F4
await_exit "$app"
check "closing Form1 through the window manager ends the program with status 0 (was $status)" [ "$status" = 0 ]

echo "$failures failed"
[ "$failures" -eq 0 ]
