#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the installed program's windows show while a window manager does what real ones
# do only in some starts, every time: testwm, the test's own manager, on an Xvfb of its
# own for each case of the table below.
#   managed_pictures.sh BUILD_DIR X11PROBE TESTWM
set -euo pipefail
build=$1
probe=$2
testwm=$3
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"

# name        testwm's arguments  what holds when it passes
cases=(
  "map_covers  cover-on-map        the splash's first frame is whole though the manager covered and uncovered it around its first expose"
  "held_larger grow,Form1,600x520  held larger than its fixed size, the launch window shows its back colour beyond its picture; released, it is 471 x 458 again"
)

# The splash's gradient at columns across it, on rows of bare background.
gradient=("0 14145a" "107 143280" "214 1450a5" "321 146ecb" "428 148cf0")
# The launch window's back colour (its layout's BackColor, white), its size and the size
# the manager holds it at.
back=ffffff
client_w=471 client_h=458
held_w=600 held_h=520

cmake --install "$build" --prefix "$work/prefix" >/dev/null
bin="$work/prefix/bin/talvor-launch"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
isolate_session

# The window the manager acted on, once the client has handled what that sent it.
acted_on() { xprop -root _TESTWM_DONE 2>/dev/null | sed -n 's/.*window id # //p'; }
acted_on_is() { [ "$(acted_on)" = "$(printf '0x%x' "$1")" ]; }
# Every wait allows for a loaded machine, where repaints and managers are many times slower.
shows() { "$probe" pixel "$1" "$2" "$3" "$4" 30000 >/dev/null; } # WIN X Y RRGGBB, within 30 s
size_of() { echo "$(win_field "$1" Width)x$(win_field "$1" Height)"; }
is_size() { [ "$(size_of "$1")" = "$2" ]; }

# Each column of the table in its colour within 30 s; the first that is not, told.
gradient_whole() {
  local entry column wanted row
  for entry in "${gradient[@]}"; do
    read -r column wanted <<<"$entry"
    for row in 20 250; do
      shows "$splash" "$column" "$row" "$wanted" && continue
      echo "  at ($column, $row): $("$probe" rgb "$splash" "$column" "$row"), not $wanted"
      return 1
    done
  done
}
# Every pixel of the box X Y W H is the back colour; "- N" when not, N how many were.
all_back() { "$probe" ink "$launch" "$1" "$2" "$3" "$4" "$back" $(($3 * $4)) $(($3 * $4)) 30000; }

# The manager covers the splash as it maps it and uncovers it; the program's first frame
# must stand: the covers came before the program had answered its first expose.
case_map_covers() {
  check "testwm covered and uncovered the splash as it mapped it, within 60 s" within 60 acted_on_is "$splash"
  check "the splash's gradient is whole after it, across and top to bottom" gradient_whole
}

# The manager holds the fixed-size launch window larger than its size.
case_held_larger() {
  xdotool mousemove --window "$splash" 364 224 click 1 # Launch!
  launch=$("$probe" window Form1 30000 || true)
  check "Form1 appears within 30 s of Launch!" [ -n "$launch" ]
  [ -n "$launch" ] || return 0
  check "testwm resized Form1 as it mapped it, within 60 s" within 60 acted_on_is "$launch"
  local right bottom
  right=$(all_back "$client_w" 0 $((held_w - client_w)) "$held_h" || true)
  bottom=$(all_back 0 "$client_h" "$client_w" $((held_h - client_h)) || true)
  check "right of the picture all back colour $back (${right#* } of $(((held_w - client_w) * held_h)) px; at (500, 100): $("$probe" rgb "$launch" 500 100))" \
    [ "${right%% *}" != - ]
  check "below the picture all back colour $back (${bottom#* } of $((client_w * (held_h - client_h))) px; at (10, 500): $("$probe" rgb "$launch" 10 500))" \
    [ "${bottom%% *}" != - ]
  # The photograph's last pixel, next to both bands: the picture is drawn up to it.
  local corner
  corner=$("$probe" rgb "$launch" $((client_w - 1)) $((client_h - 1)))
  check "and the picture inside them: its last pixel ($((client_w - 1)), $((client_h - 1))) the photograph's ($corner), not $back" \
    [ "$corner" != "$back" ]
  check "all read while testwm held it at ${held_w} x ${held_h} ($(size_of "$launch"))" is_size "$launch" "${held_w}x${held_h}"
  xprop -root -f _TESTWM_RELEASE 32c -set _TESTWM_RELEASE 1
  check "released, Form1 is ${client_w} x ${client_h} again within 30 s" within 30 is_size "$launch" "${client_w}x${client_h}"
  echo "figures: $(grep refused "$work/$name.testwm.log" || echo "testwm told nothing of what it refused")"
}

for row in "${cases[@]}"; do
  read -r name arguments what <<<"$row"
  IFS=, read -ra manager <<<"$arguments"
  echo "--- $name: $what"
  before=$failures
  if ! start_x "$name" 1024x768x24 "$testwm" "${manager[@]}"; then
    failures=$((failures + 1))
    continue
  fi
  "$bin" >"$work/$name.out" 2>&1 &
  app=$!
  pids+=("$app")
  splash=$(visible_window "$app" 60)
  check "the splash appears within 60 s" [ -n "$splash" ]
  if [ -n "$splash" ]; then
    "case_$name"
    check "the program still runs" kill -0 "$app"
  fi
  if [ "$failures" -ne "$before" ]; then
    echo "  testwm said:" && sed 's/^/    /' "$work/$name.testwm.log"
    echo "  the program said:" && sed 's/^/    /' "$work/$name.out"
  fi
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  stop_x
done

echo "$failures failed"
[ "$failures" -eq 0 ]
