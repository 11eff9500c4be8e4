#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program on the screens users have, one table row each: an X screen of its own (size
# and depth), the monitors it is split into with RandR, and what must come of it. On every
# screen it can paint on, both windows are placed on the primary monitor: centred where
# they fit, and where they do not, their frame's top-left at the monitor's origin, so that
# the title bar stays in reach of the mouse. On a screen it cannot paint on it ends by
# itself with status 1 and one line of its own that says so.
#   screens.sh PROGRAM
set -euo pipefail
bin=$1
name=$(basename "$bin")
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"
isolate_session
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FATAL_WARNINGS

# name | screen (WxHxDEPTH) | monitors: NAME GEOMETRY OUTPUT, split by ';', "*" before the
#   primary's name (xrandr --setmonitor) | outcome | pattern the one line matches
#   outcome: placed   both windows placed on the primary monitor (the whole screen when
#                     no monitors are named)
#            ends     status 1 within 60 s and one line, the program's, matching
cases=(
  "two monitors, the primary on the left|2048x768x24|*L 1024/270x768/203+0+0 screen;R 1024/270x768/203+1024+0 none|placed|"
  "two monitors, the primary on the right|2048x768x24|L 1024/270x768/203+0+0 screen;*R 1024/270x768/203+1024+0 none|placed|"
  "a large monitor and a small primary on its right|2048x1024x24|L 1280/340x1024/270+0+0 screen;*R 768/203x600/159+1280+200 none|placed|"
  "three monitors, the primary in the middle|3072x768x24|L 1024/270x768/203+0+0 screen;*M 1024/270x768/203+1024+0 none;R 1024/270x768/203+2048+0 none|placed|"
  "two monitors, none primary: the first the server lists|2048x768x24|R 1024/270x768/203+1024+0 screen;L 1024/270x768/203+0+0 none|placed|"
  "a screen of 400x300, narrower than the splash|400x300x24||placed|"
  "a screen of 320x240|320x240x24||placed|"
  "an 8-bit screen|1024x768x8||ends|cannot paint.*8-bit"
)

# The primary monitor as X Y W H: the one marked "*", else the first, else the screen.
primary_monitor() {
  local screen=$1 monitors=$2 m first="" geometry
  IFS=';' read -ra list <<<"$monitors"
  for m in "${list[@]}"; do
    geometry=$(awk '{ print $2 }' <<<"$m")
    [ -n "$first" ] || first=$geometry
    [[ $m == \** ]] && { first=$geometry; break; }
  done
  if [ -z "$first" ]; then
    IFS=x read -r w h _ <<<"$screen"
    echo "0 0 $w $h"
    return
  fi
  # W/MMxH/MM+X+Y
  sed -E 's#^([0-9]+)/[0-9]+x([0-9]+)/[0-9]+\+([0-9]+)\+([0-9]+)$#\3 \4 \1 \2#' <<<"$first"
}

# off_place WINDOW MX MY MW MH: prints nothing when the window's frame sits where it
# belongs on that monitor (within 1 px), or where it is and where it belongs.
off_place() {
  local win=$1 mx=$2 my=$3 mw=$4 mh=$5 left right top bottom x y w h fx fy fw fh want_x want_y
  IFS=, read -r left right top bottom < <(frame_extents "$win")
  x=$(win_field "$win" "Absolute upper-left X") y=$(win_field "$win" "Absolute upper-left Y")
  w=$(win_field "$win" Width) h=$(win_field "$win" Height)
  if [ -z "$x" ] || [ -z "$left" ]; then
    echo "unreadable"
    return
  fi
  fx=$((x - left)) fy=$((y - top)) fw=$((w + left + right)) fh=$((h + top + bottom))
  want_x=$mx want_y=$my
  [ "$fw" -gt "$mw" ] || want_x=$((mx + (mw - fw) / 2))
  [ "$fh" -gt "$mh" ] || want_y=$((my + (mh - fh) / 2))
  near "$fx" "$want_x" 1 && near "$fy" "$want_y" 1 ||
    echo "frame ${fw}x${fh} at $fx,$fy, belongs at $want_x,$want_y"
}

# await_placed WINDOW MX MY MW MH SECONDS: waits until the window sits where it belongs,
# and prints what is wrong when it does not in time.
await_placed() {
  local win=$1 off=
  placed() { off=$(off_place "$win" "$2" "$3" "$4" "$5"); [ -z "$off" ]; }
  within "$6" placed "$@" || echo "$off"
}

i=0
for row in "${cases[@]}"; do
  IFS='|' read -r what screen monitors outcome pattern <<<"$row"
  i=$((i + 1))
  start_x "screen$i" "$screen"
  IFS=';' read -ra list <<<"$monitors"
  for m in "${list[@]}"; do
    read -ra monitor <<<"$m"  # NAME GEOMETRY OUTPUT, never globbed: "*R" is a name
    xrandr --setmonitor "${monitor[@]}" >/dev/null
  done
  out="$work/screen$i.out"
  "$bin" >"$out" 2>&1 &
  app=$!
  pids+=("$app")
  case $outcome in
    ends) check_ends_with_one_line "$what" "$app" "$out" "$name" "$pattern" ;;
    placed)
      read -r mx my mw mh < <(primary_monitor "$screen" "$monitors")
      splash=$(visible_window "$app" 60)
      check "$what: the splash shows ($(head -c 300 "$out" | tr '\n' '|'))" [ -n "$splash" ]
      [ -n "$splash" ] || { stop_x; continue; }
      off=$(await_placed "$splash" "$mx" "$my" "$mw" "$mh" 30)
      check "$what: the splash placed on the monitor at $mx,$my (${mw}x$mh)${off:+: $off}" [ -z "$off" ]
      # Launch! has the focus: Enter presses it, wherever the button is.
      xdotool windowactivate --sync "$splash" key --window "$splash" Return 2>/dev/null || true
      form=""
      form_shown() {
        form=$(xdotool search --all --onlyvisible --pid "$app" --name '^Form1$' 2>/dev/null | head -n 1 || true)
        [ -n "$form" ]
      }
      within 30 form_shown || true
      check "$what: the launch window shows" [ -n "$form" ]
      if [ -n "$form" ]; then
        off=$(await_placed "$form" "$mx" "$my" "$mw" "$mh" 30)
        check "$what: the launch window placed on the monitor at $mx,$my (${mw}x$mh)${off:+: $off}" [ -z "$off" ]
      fi
      kill -TERM "$app" 2>/dev/null || true
      await_end "$app" 30
      check "$what: SIGTERM ends it (status $status)" [ "$status" = 143 ]
      ;;
  esac
  stop_x
done

echo "$failures failed"
[ "$failures" -eq 0 ]
