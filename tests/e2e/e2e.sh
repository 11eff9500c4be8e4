#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: the installed program on its own Xvfb with openbox, driven with xdotool.
#   e2e.sh BUILD_DIR X11PROBE
# Every wait has a limit: a program that does not end, a window that does not come, shows
# as a failed check by name, never as a run that hangs.
set -euo pipefail
build=$1
probe=$2
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"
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
require "a display number no server answers" dead_display
set +e
timeout -s KILL 10 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$dead" "$bin" >"$work/unreachable.out" 2>&1
status=$?
set -e
check "unreachable display: status 1 within 10 s (was $status; 137: still running, killed)" [ "$status" -eq 1 ]
check "unreachable display: one line naming it ($(head -c 120 "$work/unreachable.out"))" \
  bash -c "[ \$(wc -l <'$work/unreachable.out') -eq 1 ] && grep -q '$dead' '$work/unreachable.out'"

# A screen of our own and a real window manager on it.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
require "Xvfb starts within 20 s and openbox is ready within 30 s" start_x e2e 1280x1024x24
# The first window the program maps, within 30 s (a loaded machine); empty if none comes.
window_of() { visible_window "$1" 30; }
# Form1's window within 5 s; empty if it does not come.
launch_window() { "$probe" window Form1 5000 || true; }
activate() { timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1; }
abs_x() { win_field "$1" "Absolute upper-left X"; }
abs_y() { win_field "$1" "Absolute upper-left Y"; }
# The sizes a window's icon offers the window manager, smallest first: "16 32".
icon_sizes() { xprop -id "$1" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sed 's/[^0-9 ]//g' | awk '{ print $1 }' | sort -n | xargs; }

# --- The whole run -------------------------------------------------------------------
"$bin" >"$work/run.out" 2>&1 &
app=$!
pids+=("$app")
splash=$(window_of "$app")
[ -n "$splash" ] || { echo "the program said:"; cat "$work/run.out"; }
require "the splash window appears within 30 s" [ -n "$splash" ]
check "splash is 429 x 255" [ "$(win_field "$splash" Width)x$(win_field "$splash" Height)" = "429x255" ]
# The window manager places it once it has seen it: wait for the place, then say where.
placed() { [ "$(abs_x "$splash"),$(abs_y "$splash")" = "425,384" ]; }
within 5 placed || true
check "splash centred at (425, 384) within 5 s, is ($(abs_x "$splash"), $(abs_y "$splash"))" placed
check "splash borderless (frame extents $(frame_extents "$splash"))" [ "$(frame_extents "$splash")" = "0,0,0,0" ]
check "splash skips the taskbar" bash -c "xprop -id $splash _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
check "splash icon in every size of app.ico: 16 32 48 ($(icon_sizes "$splash"))" [ "$(icon_sizes "$splash")" = "16 32 48" ]
check "gradient starts at (20, 20, 90): $("$probe" rgb "$splash" 0 0)" [ "$("$probe" rgb "$splash" 0 0)" = "14145a" ]
check "gradient ends at (20, 140, 240): $("$probe" rgb "$splash" 428 254)" [ "$("$probe" rgb "$splash" 428 254)" = "148cf0" ]
check "Launch! holds the keyboard focus" [ "$(xdotool getwindowfocus)" = "$splash" ]
# Another window covers part of the splash and goes: that part is plain dark blue until a
# click on the bare background paints the gradient again.
"$probe" cover 435 394 60 40 300
"$probe" pixel "$splash" 20 20 0000c0 2000 >/dev/null || true
check "uncovered area plain dark blue within 2 s: $("$probe" rgb "$splash" 20 20)" [ "$("$probe" rgb "$splash" 20 20)" = "0000c0" ]
check "gradient kept outside it: $("$probe" rgb "$splash" 80 20)" [ "$("$probe" rgb "$splash" 80 20)" != "0000c0" ]
xdotool mousemove --window "$splash" 20 230 click 1
"$probe" notpixel "$splash" 20 20 0000c0 2000 >/dev/null || true
# The gradient runs across: column 20 has one colour, the one it has at the bottom row.
check "a background click paints the gradient again within 2 s: $("$probe" rgb "$splash" 20 20)" \
  [ "$("$probe" rgb "$splash" 20 20)" = "$("$probe" rgb "$splash" 20 254)" ]

# What the launch window shows is read back from the screen. Places in window pixels,
# worked out by hand from the layout's twips (15 to a pixel, cut down to whole pixels):
# the countdown's label is 352..424 x 24..96 (its frame at 5160, 120 plus 120, 240); the
# spacecraft's picture stands at 2760, 5880 = (184, 392); the clouds at 2400 and 3000,
# 6240 = (160, 416) and (200, 416), 32 x 32, their cloud in rows 6 to 27.
# await_ink X Y W H RRGGBB MIN MAX TIMEOUT_MS: waits until MIN to MAX pixels of that box
# are RRGGBB; prints when ("-" if never) and how many. count X Y W H RRGGBB: how many now.
await_ink() { "$probe" ink "$launch" "$@" || true; }
count() { local seen; seen=$("$probe" ink "$launch" "$@" 0 1000000 0); echo "${seen#* }"; }
seen() { [ "${1%% *}" != - ]; }
since() { awk -v t0="$1" -v t="${2%% *}" 'BEGIN { if (t != "-") printf "%d", t - t0 }'; }
# about SEEN NOMINAL_MS: SEEN (a probe's answer) came NOMINAL_MS after Load, give or take
# 150 ms; Load came between the key press and the window's appearance.
about() {
  local early late
  early=$(since "$pressed" "$1") late=$(since "$mapped" "$1")
  [ -n "$early" ] && [ "$early" -ge $(($2 - 150)) ] && [ "$late" -le $(($2 + 150)) ]
}
# The spacecraft by the pixels of talvor.ico's 32 x 32 image: the nose's dark-red tip in
# columns 15 and 16 of row 0, and its blue cockpit windows below, in row 4.
# shellcheck disable=SC2054 # each word one column,row,colour
craft=(15,0,800000 16,0,800000 15,4,0000ff 16,4,0000ff)
# The flame under it, 32 rows lower: fire.ico's red in columns 15 and 16 of rows 20 and
# 24, which show below the clouds.
# shellcheck disable=SC2054 # each word one column,row,colour
flame=(15,52,ff0000 16,52,ff0000 15,56,ff0000 16,56,ff0000)
find_craft() { "$probe" find "$launch" "$@" || true; } # TIMEOUT_MS PATTERN...
above_pad() { [ -n "$1" ] && [ "${1#* }" -lt 392 ]; }

pressed=$("$probe" now)
xdotool key space  # the focused "Launch!"
launch=$(launch_window)
mapped=$("$probe" now)  # Load came between the key press and this
require "Form1 appears within 5 s of Launch!" [ -n "$launch" ]
# The frame's green, then the moment it goes; the Exit button's light orange; the
# spacecraft's every place until it has left.
{ "$probe" pixel "$launch" 350 60 c0ffc0 5000 >/dev/null && "$probe" notpixel "$launch" 350 60 c0ffc0 16000; } >"$work/liftoff.ms" &
lift_watch=$!
pids+=("$lift_watch")
"$probe" pixel "$launch" 354 418 ffe0c0 26000 >"$work/exit.ms" &
exit_watch=$!
pids+=("$exit_watch")
"$probe" trace "$launch" 26000 "${craft[@]}" >"$work/flight" &
flight_watch=$!
pids+=("$flight_watch")

# "10" in the stored caption's black: the 1 stands left of x 378, the 0 right of x 392.
one=$(await_ink 362 39 16 42 000000 100 100000 1000)
zero=$(await_ink 392 39 28 42 000000 100 100000 1000)
check "the countdown shows 10 in black: ink of the 1 (${one#* } px) and of the 0 (${zero#* } px)" \
  bash -c "[ '${one%% *}' != - ] && [ '${zero%% *}' != - ]"
check "and nothing red ($(count 352 24 73 73 ff0000) px)" [ "$(count 352 24 73 73 ff0000)" = 0 ]
pad=$(find_craft 1000 "${craft[@]}")
check "the spacecraft on its pad at (184, 392): ${pad:-not found}" [ "$pad" = "184 392" ]
check "no flame, no cloud before the lift-off ($(count 184 424 32 32 ff0000) red, $(count 112 426 176 14 ffffff) white px)" \
  [ "$(count 184 424 32 32 ff0000),$(count 112 426 176 14 ffffff)" = 0,0 ]

check "splash hidden after Launch!, within 2 s" within 2 bash -c "! xwininfo -id $splash | grep -q IsViewable"
hints=$(xprop -id "$launch" WM_NORMAL_HINTS)
check "Form1 fixed size: minimum = maximum = 471 x 458" bash -c \
  "grep -q 'minimum size: 471 by 458' <<<'$hints' && grep -q 'maximum size: 471 by 458' <<<'$hints'"
motif=$(xprop -id "$launch" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ' ')
IFS=, read -r mflags mfunctions mdecorations _ <<<"$motif"
check "Form1 offers no minimize or maximize (motif hints $motif)" bash -c \
  "(( ($mflags & 1) && !($mfunctions & 24) )) && (( ($mflags & 2) && !($mdecorations & 96) ))"
# The title as the window manager reads it from the window, in both its forms.
check "the window manager reads the title Form1 ($(xprop -id "$launch" WM_NAME))" \
  [ "$(xprop -id "$launch" WM_NAME)" = 'WM_NAME(STRING) = "Form1"' ]
check "and as UTF-8 ($(xprop -id "$launch" _NET_WM_NAME))" \
  [ "$(xprop -id "$launch" _NET_WM_NAME)" = '_NET_WM_NAME(UTF8_STRING) = "Form1"' ]
check "Form1's icon in every size of talvor.ico: 16 32 ($(icon_sizes "$launch"))" [ "$(icon_sizes "$launch")" = "16 32" ]
read -r left right top bottom < <(frame_extents "$launch" | tr , ' ')
cx=$(($(abs_x "$launch") - left + (471 + left + right) / 2))
cy=$(($(abs_y "$launch") - top + (458 + top + bottom) / 2))
check "Form1's frame centred on the screen (centre $cx, $cy)" bash -c "$(declare -f near); near $cx 640 1 && near $cy 512 1"

# Step 2 writes " 9": one digit in the middle, the place of the 1 bare.
single=$(await_ink 362 39 16 42 000000 0 0 4000)
single_ms=$(since "$pressed" "$single")
check "one digit (\" 9\") 2 s after Load (seen ${single_ms:-never, in 4 s}${single_ms:+ ms after the key press})" \
  about "$single" 2000
# The dial is not kept: covered and uncovered, it is gone until the next step draws it.
"$probe" pixel "$launch" 70 40 800000 5000 >/dev/null  # step 2 fills it
"$probe" cover "$(($(abs_x "$launch") + 60))" "$(($(abs_y "$launch") + 30))" 30 30 200
# Until the program repaints it the place shows what covered it; then the backdrop's black
# sky (backdrop.jpg is black there).
check "the uncovered dial is gone within 0.9 s, the backdrop's black there: $("$probe" rgb "$launch" 70 40)" \
  bash -c "'$probe' pixel $launch 70 40 000000 900 >/dev/null"
check "the next step draws it again" bash -c "'$probe' pixel $launch 70 40 800000 1500 >/dev/null"

# Step 9 writes " 2" in red; the frame goes at the lift-off (watched above).
red=$(await_ink 352 24 73 73 ff0000 100 100000 12000)
black=$(count 352 24 73 73 000000)
red_ms=$(since "$pressed" "$red")
check "red digits (\" 2\") 9 s after Load (seen ${red_ms:-never, in 12 s}${red_ms:+ ms after the key press})" about "$red" 9000
check "and no black ink left in the label then ($black px)" [ "$black" = 0 ]
# The lift-off: both clouds at their places, 32 pixels wide, and the flame under the
# spacecraft, still on its pad.
left=$(await_ink 160 426 32 14 ffffff 200 100000 4000)
right=$(await_ink 200 426 32 14 ffffff 200 100000 1000)
check "at the lift-off the clouds show at their places (white: ${left#* } px left, ${right#* } px right)" \
  bash -c "[ '${left%% *}' != - ] && [ '${right%% *}' != - ]"
lifting=$(find_craft 300 "${craft[@]}" "${flame[@]}")
check "and the flame under the spacecraft: ${lifting:-not found}" [ "$lifting" = "184 392" ]
# Ascent tick 1 spreads each cloud to 1200 twips, 80 pixels: the left one from x 120, the
# right one to x 279. Tick 5, 2.08 s after the lift-off, hides both.
wide_left=$(await_ink 120 426 30 14 ffffff 150 100000 2000)
wide_right=$(await_ink 250 426 30 14 ffffff 150 100000 1000)
check "tick 1 spreads the clouds to 80 pixels (white: ${wide_left#* } px at x 120..149, ${wide_right#* } px at 250..279)" \
  bash -c "[ '${wide_left%% *}' != - ] && [ '${wide_right%% *}' != - ]"
gone=$(await_ink 112 422 176 22 ffffff 0 0 3000)
check "the clouds gone by tick 5 (white left: ${gone#* } px)" seen "$gone"
# With the clouds gone the flame stays right under the spacecraft as it climbs.
climbing=$(find_craft 1000 "${craft[@]}" "${flame[@]}")
check "the flame under the climbing spacecraft: ${climbing:-not found}" above_pad "$climbing"

wait "$lift_watch" || true
wait "$exit_watch" || true
wait "$flight_watch" || true
check_launch_timeline "$pressed" "$mapped" "$work/liftoff.ms" "$work/exit.ms" Form1
# The flight as seen: from the pad, only ever up and to the right, out through the top
# edge. Tick 59 is the last with the nose inside: 2760 + 5 x 56 = 3040 twips, x 202, and
# 5880 - 5800 = 80 twips, y 5 (tick 58: 3035 and 180 twips, x 202, y 12).
first=$(head -n 1 "$work/flight" | cut -d' ' -f2-)
last=$(tail -n 1 "$work/flight" | cut -d' ' -f2-)
echo "figures: the spacecraft seen at $(wc -l <"$work/flight") places, from ${first:-?} to ${last:-?}"
check "the spacecraft starts on its pad (184, 392): ${first:-not seen}" [ "$first" = "184 392" ]
# shellcheck disable=SC2016 # awk's fields
check "it only climbs and drifts right" awk 'NR > 1 && ($2 < x || $3 > y) { bad = 1 } { x = $2; y = $3 } END { exit bad }' "$work/flight"
# shellcheck disable=SC2016 # awk's fields
check "it leaves through the top edge, last seen at x 202 within 12 px of it: ${last:-not seen}" \
  awk 'END { exit !($2 == 202 && $3 >= 0 && $3 <= 12) }' "$work/flight"
after=$(find_craft 0 "${craft[@]}")
check "once Exit shows, no spacecraft in the window (${after:-none})" [ -z "$after" ]
check "and no flame ($(count 0 0 471 458 ff0000) red px)" [ "$(count 0 0 471 458 ff0000)" = 0 ]
check "Form1 takes the focus within 5 s" activate "$launch"
xdotool key alt+x
await_end "$app" 5
check "Alt+X ends the program with status 0 (was $status)" [ "$status" = 0 ]

# --- Closing the launch window through the window manager -----------------------------
"$bin" >"$work/close.out" 2>&1 &
app=$!
pids+=("$app")
splash=$(window_of "$app")
require "the second run's splash appears within 30 s" [ -n "$splash" ]
xdotool mousemove --window "$splash" 364 224 click 1
launch=$(launch_window)
require "the second run's Form1 appears within 5 s of the click" [ -n "$launch" ]
check "Form1 takes the focus within 5 s" activate "$launch"
xdotool key alt+F4
await_end "$app" 5
check "closing Form1 through the window manager ends the program with status 0 (was $status)" [ "$status" = 0 ]

echo "$failures failed"
[ "$failures" -eq 0 ]
