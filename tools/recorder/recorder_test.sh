#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Records the run twice at a low frame rate into two directories and checks what was written:
# the same bytes both times, as many frames as the run's nominal length gives at that rate,
# the splash first and the launch window after it, a contact sheet whose seven labelled cells
# hold the seven key moments, and a GIF with one frame for each recorded frame that rebuilds
# the run. Also: bad arguments and a missing ImageMagick end the recorder with an error.
#   recorder_test.sh path/to/talvor-record
set -euo pipefail

recorder=${1:?usage: recorder_test.sh path/to/talvor-record}
fps=2
work=$(mktemp -d "${TMPDIR:-/tmp}/recorder-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

cd "$work"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check_eq() {  # what, expected, actual
  [ "$2" == "$3" ] || fail "$1: expected '$2', got '$3'"
}
field() { awk -v key="$1" '$1 == key { $1 = ""; sub(/^ /, ""); print; exit }' "$2"; }

# --- Bad invocations end with the usage status and write nothing -----------------------------
while IFS='|' read -r args why; do
  # shellcheck disable=SC2086  # the arguments of each case are split on purpose
  if "$recorder" $args >"$work/usage.log" 2>&1; then
    fail "accepted $why: talvor-record $args"
  else
    check_eq "status for $why" 2 "$?"
  fi
done <<'EOF'
|no output directory
--fps 2|no output directory after an option
BADOUT --fps 0|a frame rate of 0
BADOUT --fps 2.5|a frame rate that is not whole
BADOUT --fps 101|a frame rate above 100
BADOUT --fps|an option without its value
BADOUT --gif-every 0|a GIF step of 0
BADOUT --speed 2|an unknown option
BADOUT OTHER|two output directories
EOF
[ ! -e BADOUT ] || fail "a bad invocation created its output directory"

# Without ImageMagick there is no animation, and the recorder says so before it records.
if PATH=/nonexistent "$recorder" "$work/no-magick" --fps "$fps" >"$work/no-magick.log" 2>&1; then
  fail "recorded without ImageMagick's convert"
fi
grep -q "convert" "$work/no-magick.log" || fail "the missing convert is not named: $(cat "$work/no-magick.log")"
[ -z "$(find "$work/no-magick" -name '*.png' 2>/dev/null)" ] || fail "frames were written without ImageMagick"

# --- Two runs ---------------------------------------------------------------------------------
for run in a b; do
  "$recorder" "$work/$run" --fps "$fps" >"$work/$run.log" 2>"$work/$run.err" ||
    { cat "$work/$run.err" >&2; echo "FAIL: the recorder failed" >&2; exit 1; }
done
cd "$work/a"
summary=recording.txt

# The same bytes for every file, and the same files.
(cd "$work/a" && find . -type f | sort | xargs sha256sum) >"$work/a.sums"
(cd "$work/b" && find . -type f | sort | xargs sha256sum) >"$work/b.sums"
diff "$work/a.sums" "$work/b.sums" >"$work/sums.diff" || fail "the two runs differ: $(cat "$work/sums.diff")"
for f in contact-sheet.png run.gif recording.txt; do [ -s "$f" ] || fail "no $f"; done
# Qt writes no time chunk into a PNG, so nothing in them changes from one second to the next.
timed=$(identify -format '%f %[png:tIME]\n' frames/*.png moments/*.png contact-sheet.png 2>/dev/null | awk 'NF > 1')
[ -z "$timed" ] || fail "PNGs with a time chunk: $timed"

# --- Frames -----------------------------------------------------------------------------------
# The nominal run: the splash alone for a second, "Launch!" pressed (the launch window's Load),
# the Exit button 20.18 s after Load, then one second more. A frame every 1/fps s from 0.
lead_ms=1000 lift_off_ms=11000 exit_ms=20180 tail_ms=1000
end_ms=$((lead_ms + exit_ms + tail_ms))
seconds() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
frames=$((end_ms * fps / 1000 + 1))
check_eq "frames written" "$frames" "$(find frames -name 'frame-*.png' | wc -l)"
check_eq "last frame's name" "frames/frame-$(printf %04d $((frames - 1))).png" "$(find frames -name 'frame-*.png' | sort | tail -n 1)"
check_eq "frames in the summary" "$frames frames/frame-%04d.png" "$(field frames $summary)"
check_eq "Launch! pressed" "$(seconds $lead_ms)" "$(field launch-pressed $summary)"
check_eq "lift-off" "$(seconds $((lead_ms + lift_off_ms)))" "$(field lift-off $summary)"
check_eq "Exit shown" "$(seconds $((lead_ms + exit_ms)))" "$(field exit-shown $summary)"

canvas=$(field canvas $summary)
convert frames/frame-*.png -format '%wx%h %[pixel:p{0,0}]\n' info: >"$work/frame-info"
check_eq "sizes of the frames" "$canvas" "$(cut -d' ' -f1 "$work/frame-info" | sort -u | tr '\n' ' ' | sed 's/ $//')"
# The splash is smaller than the canvas and sits on the dark background; the launch window
# fills the canvas with its black sky. So the frames with the background in their corner are
# the splash's: those before the press.
cut -d' ' -f2- "$work/frame-info" >"$work/corners"
background=$(head -n 1 "$work/corners")
splash=$((lead_ms * fps / 1000))
check_eq "frames of the splash" "$splash" "$(grep -c -x -F "$background" "$work/corners")"
check_eq "place of the splash's last frame" "$splash" "$(grep -n -x -F "$background" "$work/corners" | tail -n 1 | cut -d: -f1)"

# --- Contact sheet ----------------------------------------------------------------------------
sheet_size=$(identify -format '%wx%h' contact-sheet.png)
check_eq "contact sheet in the summary" "contact-sheet.png $sheet_size" "$(field sheet $summary)"
sheet_w=${sheet_size%x*} sheet_h=${sheet_size#*x}
cell_w=${canvas%x*} cell_h=${canvas#*x}
check_eq "cells" 7 "$(grep -c '^cell ' $summary)"
check_eq "different key moments" 7 "$(sha256sum moments/*.png | cut -d' ' -f1 | sort -u | wc -l)"
# Seven cells of a frame's size in rows of four need two rows.
if [ "$sheet_w" -lt $((4 * cell_w)) ] || [ "$sheet_h" -lt $((2 * cell_h)) ]; then
  fail "a contact sheet of $sheet_size cannot hold 4x2 cells of $canvas"
fi
convert contact-sheet.png "$work/sheet.mpc"  # read once, cropped from many times
boxes=() titles=() compares=() labels=()
while read -r _ n picture x y w h lx ly lw lh _ title; do
  check_eq "cell $n's size" "$canvas" "${w}x$h"
  if [ $((x + w)) -gt "$sheet_w" ] || [ $((ly + lh)) -gt "$sheet_h" ] || [ "$ly" -lt $((y + h)) ]; then
    fail "cell $n ($title) lies outside the sheet or its label overlaps its picture"
  fi
  boxes+=("$x $y $((x + w)) $((ly + lh))")
  titles+=("$n ($title)")
  compares+=("(" "$work/sheet.mpc[${w}x$h+$x+$y]" "$picture" -compare ")")
  labels+=("$work/sheet.mpc[${lw}x$lh+$lx+$ly]")
done < <(grep '^cell ' $summary)
# Each cell holds its moment pixel for pixel, and its label has something written in it.
mapfile -t differing < <(convert -metric AE "${compares[@]}" -format '%[distortion]\n' info:)
mapfile -t colours < <(convert "${labels[@]}" -format '%k\n' info:)
for ((i = 0; i < ${#titles[@]}; i++)); do
  check_eq "pixels of cell ${titles[i]} that are not its moment" 0 "${differing[i]:-}"
  [ "${colours[i]:-0}" -gt 2 ] || fail "cell ${titles[i]} has a blank label"
done
for ((i = 0; i < ${#boxes[@]}; i++)); do
  for ((j = i + 1; j < ${#boxes[@]}; j++)); do
    read -r ax0 ay0 ax1 ay1 <<<"${boxes[i]}"
    read -r bx0 by0 bx1 by1 <<<"${boxes[j]}"
    if [ "$ax0" -lt "$bx1" ] && [ "$bx0" -lt "$ax1" ] && [ "$ay0" -lt "$by1" ] && [ "$by0" -lt "$ay1" ]; then
      fail "cells $((i + 1)) and $((j + 1)) overlap"
    fi
  done
done

# --- Animation --------------------------------------------------------------------------------
# At 2 fps every frame goes in (the GIF keeps to 12.5 fps at most), each shown for 1/fps s.
check_eq "frames of the GIF" "$frames" "$(identify run.gif | wc -l)"
check_eq "delays of the GIF" "$((100 / fps))" "$(identify -format '%T\n' run.gif | sort -u | tr '\n' ' ' | sed 's/ $//')"
check_eq "loops of the GIF" "Iterations: 0" "$(identify -verbose 'run.gif[0]' | grep -m1 -o 'Iterations: [0-9]*')"
# Laid over one another, the GIF's frames give back every recorded frame: its palette moves a
# colour by less than a fifth of the range, while a piece left out or put in the wrong place
# leaves the spacecraft, the count or the splash where they no longer are.
convert run.gif -coalesce "$work/gif-%04d.miff"
pairs=()
for ((n = 0; n < frames; n++)); do
  pairs+=("(" "$work/$(printf gif-%04d.miff "$n")" "frames/$(printf frame-%04d.png "$n")" -compare ")")
done
mapfile -t off < <(convert -fuzz 20% -metric AE "${pairs[@]}" -format '%[distortion]\n' info:)
check_eq "GIF frames compared" "$frames" "${#off[@]}"
for ((n = 0; n < ${#off[@]}; n++)); do
  [ "${off[n]}" == 0 ] || fail "GIF frame $n is not recorded frame $n: ${off[n]} pixels are off"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "recorder: $frames frames at $fps fps, the same bytes twice, 7 cells, $frames GIF frames"
