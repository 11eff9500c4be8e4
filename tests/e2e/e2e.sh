#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: the installed program on its own Xvfb with openbox, driven with xdotool.
#   e2e.sh BUILD_DIR X11PROBE CLOCK_LOG_LIBRARY
# Every wait has a limit: a program that does not end, a window that does not come, shows
# as a failed check by name, never as a run that hangs.
set -euo pipefail
build=$1
probe=$2
clock_log=$3
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"
# shellcheck source=../lib/program_clock.sh
. "$(dirname "$0")/../lib/program_clock.sh"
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
timeout -s KILL 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" >"$work/nodisplay.out" 2>&1
status=$?
set -e
check "no display: status 1 within 60 s (was $status; 137: still running, killed)" [ "$status" -eq 1 ]
check "no display: one line ($(head -c 120 "$work/nodisplay.out"))" [ "$(wc -l <"$work/nodisplay.out")" -eq 1 ]
# A display that is named but cannot be reached: the same, and the line says which.
require "a display number no server answers" dead_display
set +e
timeout -s KILL 60 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$dead" "$bin" >"$work/unreachable.out" 2>&1
status=$?
set -e
check "unreachable display: status 1 within 60 s (was $status; 137: still running, killed)" [ "$status" -eq 1 ]
check "unreachable display: one line naming it ($(head -c 120 "$work/unreachable.out"))" \
  bash -c "[ \$(wc -l <'$work/unreachable.out') -eq 1 ] && grep -q '$dead' '$work/unreachable.out'"

# A screen of our own and a real window manager on it.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
require "Xvfb starts within 60 s and openbox is ready within 120 s" start_x e2e 1280x1024x24
# Every wait allows for a loaded machine, where starts and repaints take many times as long.
# The first window the program maps, within 60 s; empty if none comes.
window_of() { visible_window "$1" 60; }
# Form1's window within 30 s; empty if it does not come.
launch_window() { "$probe" window Form1 30000 || true; }
activate() { timeout 30 xdotool windowactivate --sync "$1" >/dev/null 2>&1; }
abs_x() { win_field "$1" "Absolute upper-left X"; }
abs_y() { win_field "$1" "Absolute upper-left Y"; }
# The sizes a window's icon offers the window manager, smallest first: "16 32".
icon_sizes() { xprop -id "$1" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sed 's/[^0-9 ]//g' | awk '{ print $1 }' | sort -n | xargs; }

# --- The whole run -------------------------------------------------------------------
TALVOR_CLOCK_LOG="$work/clock.log" LD_PRELOAD=$clock_log "$bin" >"$work/run.out" 2>&1 &
app=$!
pids+=("$app")
splash=$(window_of "$app")
[ -n "$splash" ] || { echo "the program said:"; cat "$work/run.out"; }
require "the splash window appears within 60 s" [ -n "$splash" ]
check "splash is 429 x 255" [ "$(win_field "$splash" Width)x$(win_field "$splash" Height)" = "429x255" ]
# The window manager places it once it has seen it: wait for the place, then say where.
placed() { [ "$(abs_x "$splash"),$(abs_y "$splash")" = "425,384" ]; }
within 30 placed || true
check "splash centred at (425, 384) within 30 s, is ($(abs_x "$splash"), $(abs_y "$splash"))" placed
check "splash borderless (frame extents $(frame_extents "$splash"))" [ "$(frame_extents "$splash")" = "0,0,0,0" ]
check "splash skips the taskbar" bash -c "xprop -id $splash _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
check "splash icon in every size of app.ico: 16 32 48 ($(icon_sizes "$splash"))" [ "$(icon_sizes "$splash")" = "16 32 48" ]
check "gradient starts at (20, 20, 90): $("$probe" rgb "$splash" 0 0)" [ "$("$probe" rgb "$splash" 0 0)" = "14145a" ]
check "gradient ends at (20, 140, 240): $("$probe" rgb "$splash" 428 254)" [ "$("$probe" rgb "$splash" 428 254)" = "148cf0" ]
check "Launch! holds the keyboard focus" [ "$(xdotool getwindowfocus)" = "$splash" ]
# Another window covers part of the splash and goes: that part is plain dark blue until a
# click on the bare background paints the gradient again.
"$probe" cover 435 394 60 40 300
"$probe" pixel "$splash" 20 20 0000c0 30000 >/dev/null || true
check "uncovered area plain dark blue within 30 s: $("$probe" rgb "$splash" 20 20)" [ "$("$probe" rgb "$splash" 20 20)" = "0000c0" ]
check "gradient kept outside it: $("$probe" rgb "$splash" 80 20)" [ "$("$probe" rgb "$splash" 80 20)" != "0000c0" ]
xdotool mousemove --window "$splash" 20 230 click 1
"$probe" notpixel "$splash" 20 20 0000c0 30000 >/dev/null || true
# The gradient runs across: column 20 has one colour, the one it has at the bottom row.
check "a background click paints the gradient again within 30 s: $("$probe" rgb "$splash" 20 20)" \
  [ "$("$probe" rgb "$splash" 20 20)" = "$("$probe" rgb "$splash" 20 254)" ]

# What the launch window shows is read back from the screen. Places in window pixels,
# worked out by hand from the layout's twips (15 to a pixel, cut down to whole pixels):
# the countdown's label is 352..424 x 24..96 (its frame at 5160, 120 plus 120, 240); the
# spacecraft's picture stands at 2760, 5880 = (184, 392); the clouds at 2400 and 3000,
# 6240 = (160, 416) and (200, 416), 32 x 32, their cloud in rows 6 to 27.
# count X Y W H RRGGBB: how many pixels of that box are RRGGBB now.
count() { local seen; seen=$("$probe" ink "$launch" "$@" 0 1000000 0); echo "${seen#* }"; }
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
pattern() { local IFS=/; echo "find:$*"; }
# step FILE N: what the Nth step of a watch saw ("MS WHAT", "- WHAT" where it never came).
step() { sed -n "${2}p" "$1"; }
at_ms() { local line=$1; [ "${line%% *}" != - ] && [ -n "$line" ] && echo "${line%% *}"; }
seen_what() { echo "${1#* }"; }

# The program's own clock is written down as it runs (clock_log.cpp), so that what the
# screen shows is held to the program's timeline, not to how fast this machine lets it
# and the test go.
clock="$work/clock.log"
xdotool key space  # the focused "Launch!"
launch=$(launch_window)
require "Form1 appears within 30 s of Launch!" [ -n "$launch" ]
# Every moment of the run is watched from now on, in order, each watch by a probe of its
# own, so that nothing the test looks at meanwhile makes it miss one. The limits are far
# beyond the run's 21 s: a loaded machine stretches the program's timeline (see
# program_clock.sh) and slows the test.
watch() { local name=$1; shift; "$probe" "$@" >"$work/$name.seen" & pids+=($!); watches+=($!); }
watches=()
# The countdown: "10" in the stored caption's black (the 1 left of x 378, the 0 right of
# x 392), nothing red; " 9" from step 2, one digit in the middle: ink right, the place of
# the 1 bare, ink right; " 2" in red from step 9, no black left.
watch ten steps "$launch" 120000 ink:362,39,16,42,000000,100,100000 ink:392,39,28,42,000000,100,100000 \
  ink:352,24,73,73,ff0000,0,0
watch countdown steps "$launch" 120000 ink:392,39,28,42,000000,100,100000 ink:362,39,16,42,000000,0,0 \
  ink:392,39,28,42,000000,100,100000 ink:352,24,73,73,ff0000,100,100000 ink:352,24,73,73,000000,0,0
# The lift-off: the frame's green goes; both clouds at their places, 32 pixels wide, and
# the flame under the spacecraft, still on its pad. Ascent tick 1 spreads each cloud to
# 1200 twips, 80 pixels: the left one from x 120, the right one to x 279. Tick 5, 2.08 s
# after the lift-off, hides both; the flame stays under the climbing spacecraft.
watch ascent steps "$launch" 120000 pixel:350,60,c0ffc0 notpixel:350,60,c0ffc0 ink:160,426,32,14,ffffff,200,100000 \
  ink:200,426,32,14,ffffff,200,100000 "$(pattern "${craft[@]}" "${flame[@]}")" ink:120,426,30,14,ffffff,150,100000 \
  ink:250,426,30,14,ffffff,150,100000 ink:112,422,176,22,ffffff,0,0 "$(pattern "${craft[@]}" "${flame[@]}")"
# The Exit button's light orange; the spacecraft's every place until it has left.
watch exit pixel "$launch" 354 418 ffe0c0 120000
watch flight trace "$launch" 120000 "${craft[@]}"
# The dial is not kept: covered and uncovered, it is gone until a later step draws it.
# Step 2 fills it; the cover comes right after a step from then on has run (line K + 1 of
# the clock is written as step K has run), so that the uncovered dial has most of a
# second to be seen gone before the next step.
lines() { wc -l <"$clock" 2>/dev/null || echo 0; }
armed() { [ "$(lines)" -ge "$1" ]; }
watch dial steps "$launch" 60000 pixel:70,40,800000 pixel:70,40,000000 pixel:70,40,800000
next=$(($(lines) + 1))
require "the program's clock has run a step from step 2 on within 60 s" within 60 armed $((next < 3 ? 3 : next))
covered=$("$probe" now)
ran=$(($(lines) - 1))
"$probe" cover "$(($(abs_x "$launch") + 60))" "$(($(abs_y "$launch") + 30))" 30 30 200
check "the dial covered after step $ran of the countdown, with a step still to come" [ "$ran" -le 9 ]

check "no flame, no cloud before the lift-off ($(count 184 424 32 32 ff0000) red, $(count 112 426 176 14 ffffff) white px)" \
  [ "$(count 184 424 32 32 ff0000),$(count 112 426 176 14 ffffff)" = 0,0 ]
pad=$(find_craft 1000 "${craft[@]}")
check "the spacecraft on its pad at (184, 392): ${pad:-not found}" [ "$pad" = "184 392" ]

check "splash hidden after Launch!, within 30 s" within 30 bash -c "! xwininfo -id $splash | grep -q IsViewable"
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

for w in "${watches[@]}"; do wait "$w" || true; done
since_load() { awk -v load="$(awk 'NR == 1 { printf "%.1f", $1 / 1000 }' "$clock")" -v t="$1" 'BEGIN { if (t != "") printf "%d", t - load }'; }
echo "figures: the program's clock ($(wc -l <"$clock") lines): Load at $(since_load "$(step "$clock" 1 | awk '{ printf "%.1f", $1 / 1000 }')") ms;" \
  "seen on the screen, after Load: \" 9\" $(since_load "$(at_ms "$(step "$work/countdown.seen" 3)")") ms," \
  "red \" 2\" $(since_load "$(at_ms "$(step "$work/countdown.seen" 5)")") ms, the lift-off $(since_load "$(at_ms "$(step "$work/ascent.seen" 3)")") ms," \
  "Exit $(since_load "$(cat "$work/exit.seen")") ms"
exit_k=$(exit_tick "$clock")

# The program's timeline, on its own clock: a step a second from Load, the lift-off at
# 11 s, Exit at 20.18 s.
for k in 2 9 11; do
  check_tick_time "$clock" "the countdown's tick $k" "$k" "$((k * 1000))"
done
check_tick_time "$clock" "the tick that shows Exit (tick ${exit_k:-none})" "${exit_k:-0}" 20180

# What the screen showed, against that clock.
countdown=$work/countdown.seen ascent=$work/ascent.seen
# Until step 2 the label shows the stored "10": wherever the window was first read before
# step 2 was due, the watch must have seen it. (A window that comes later, on a loaded
# machine, shows the step the clock is at.)
ten=$work/ten.seen
first_look=$(at_ms "$(step "$ten" 1)")
ten_before=$(awk -v look="$first_look" -v due="$(tick_due "$clock" 2)" 'BEGIN { print (look != "" && look + 0 < due + 0) ? "yes" : "no" }')
check "the countdown shows 10 in black where the window was read before step 2 (first read: ${first_look:-never}, before step 2: $ten_before): ink of the 1 ($(seen_what "$(step "$ten" 2)") px) and of the 0 ($(seen_what "$(step "$ten" 3)") px), nothing red" \
  bash -c "[ '$ten_before' = no ] || [ -n '$(at_ms "$(step "$ten" 4)")' ]"
check_shown_after "one digit (\" 9\", the place of the 1 bare)" "$(at_ms "$(step "$countdown" 3)")" "$(tick_due "$clock" 2)"
check "and that digit there, ink right of x 392 ($(seen_what "$(step "$countdown" 4)") px)" [ -n "$(at_ms "$(step "$countdown" 4)")" ]
check_shown_after "red digits (\" 2\")" "$(at_ms "$(step "$countdown" 5)")" "$(tick_due "$clock" 9)"
check "and no black ink left in the label then ($(seen_what "$(step "$countdown" 6)") px)" [ -n "$(at_ms "$(step "$countdown" 6)")" ]
check_shown_after "the frame hidden at the lift-off" "$(at_ms "$(step "$ascent" 3)")" "$(tick_due "$clock" 11)"
check "at the lift-off the clouds show at their places (white: $(seen_what "$(step "$ascent" 4)") px left, $(seen_what "$(step "$ascent" 5)") px right)" \
  [ -n "$(at_ms "$(step "$ascent" 5)")" ]
check "and the flame under the spacecraft: $(seen_what "$(step "$ascent" 6)")" [ "$(step "$ascent" 6 | cut -d' ' -f2-)" = "184 392" ]
check "tick 1 spreads the clouds to 80 pixels (white: $(seen_what "$(step "$ascent" 7)") px at x 120..149, $(seen_what "$(step "$ascent" 8)") px at 250..279)" \
  [ -n "$(at_ms "$(step "$ascent" 8)")" ]
check "the clouds gone by tick 5 (white left: $(seen_what "$(step "$ascent" 9)") px)" [ -n "$(at_ms "$(step "$ascent" 9)")" ]
check "the flame under the climbing spacecraft: $(seen_what "$(step "$ascent" 10)")" above_pad "$(step "$ascent" 10 | cut -d' ' -f2- | grep -v '^none$' || true)"
check_shown_after "Exit" "$(cat "$work/exit.seen")" "$(tick_due "$clock" "${exit_k:-0}")"
# The dial: gone once uncovered, and back only once a step has run since the cover
# (each line of the clock after the first is written as a step has run).
dial=$work/dial.seen
check "the dial drawn by the countdown before the cover ($(step "$dial" 2))" [ -n "$(at_ms "$(step "$dial" 2)")" ]
check "the uncovered dial gone, the backdrop's black there ($(step "$dial" 3))" \
  awk -v seen="$(at_ms "$(step "$dial" 3)")" -v covered="$covered" 'BEGIN { exit !(seen != "" && seen + 0 > covered + 0) }'
stepped=$(awk -v after="$covered" 'NR > 1 && $1 / 1000 > after + 0 { printf "%.1f", $1 / 1000; exit }' "$clock")
check "the dial drawn again (seen at $(at_ms "$(step "$dial" 4)")) only after a step ran since the cover (at ${stepped:-none})" \
  awk -v seen="$(at_ms "$(step "$dial" 4)")" -v stepped="$stepped" 'BEGIN { exit !(seen != "" && stepped != "" && seen + 0 >= stepped + 0) }'
# The flight as seen: from the pad, only ever up and to the right, out through the top
# edge. Tick 59 is the last with the nose inside: 2760 + 5 x 56 = 3040 twips, x 202, and
# 5880 - 5800 = 80 twips, y 5 (tick 58: 3035 and 180 twips, x 202, y 12).
first=$(head -n 1 "$work/flight.seen" | cut -d' ' -f2-)
last=$(tail -n 1 "$work/flight.seen" | cut -d' ' -f2-)
echo "figures: the spacecraft seen at $(wc -l <"$work/flight.seen") places, from ${first:-?} to ${last:-?}"
check "the spacecraft starts on its pad (184, 392): ${first:-not seen}" [ "$first" = "184 392" ]
# shellcheck disable=SC2016 # awk's fields
check "it only climbs and drifts right" awk 'NR > 1 && ($2 < x || $3 > y) { bad = 1 } { x = $2; y = $3 } END { exit bad }' "$work/flight.seen"
# shellcheck disable=SC2016 # awk's fields
check "it leaves through the top edge, last seen at x 202 within 12 px of it: ${last:-not seen}" \
  awk 'END { exit !($2 == 202 && $3 >= 0 && $3 <= 12) }' "$work/flight.seen"
after=$(find_craft 0 "${craft[@]}")
check "once Exit shows, no spacecraft in the window (${after:-none})" [ -z "$after" ]
check "and no flame ($(count 0 0 471 458 ff0000) red px)" [ "$(count 0 0 471 458 ff0000)" = 0 ]
check "Form1 takes the focus within 30 s" activate "$launch"
xdotool key alt+x
await_end "$app" 30
check "Alt+X ends the program with status 0 (was $status)" [ "$status" = 0 ]

# --- Closing the launch window through the window manager -----------------------------
"$bin" >"$work/close.out" 2>&1 &
app=$!
pids+=("$app")
splash=$(window_of "$app")
require "the second run's splash appears within 60 s" [ -n "$splash" ]
xdotool mousemove --window "$splash" 364 224 click 1
launch=$(launch_window)
require "the second run's Form1 appears within 30 s of the click" [ -n "$launch" ]
check "Form1 takes the focus within 30 s" activate "$launch"
xdotool key alt+F4
await_end "$app" 30
check "closing Form1 through the window manager ends the program with status 0 (was $status)" [ "$status" = 0 ]

echo "$failures failed"
[ "$failures" -eq 0 ]
