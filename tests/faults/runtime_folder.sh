#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A correct run where XDG_RUNTIME_DIR names no private folder of the user's own (a root
# shell, ssh, su), one table row each: the whole run, from Launch! to Alt+X on Exit, ends
# with status 0 and prints nothing, and nothing is made or changed where it is not the
# user's: not in the temporary folder (where Qt would make a runtime folder of its own),
# not in the folder named.
#   runtime_folder.sh PROGRAM X11PROBE [ROW]    every row, or the one of that key
set -euo pipefail
bin=$1
probe=$2
only=${3:-}
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"
isolate_session
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FATAL_WARNINGS XDG_SESSION_TYPE
probe() { ASAN_OPTIONS=detect_leaks=0 "$probe" "$@"; }

start_x runtime
# Another user's private folder (as root: nobody's); without root, one that is root's.
others=$work/others
mkdir -m 700 "$others"
if [ "$(id -u)" = 0 ]; then chown 65534:65534 "$others"; else others=/root; fi
mkdir -m 755 "$work/open"

# key | name | XDG_RUNTIME_DIR (empty: unset)
cases=(
  "unset|no XDG_RUNTIME_DIR|"
  "others|XDG_RUNTIME_DIR owned by another user|$others"
  "open|XDG_RUNTIME_DIR of mode 755|$work/open"
  "gone|XDG_RUNTIME_DIR that does not exist|$work/gone"
)

# What a folder is, to see that it was left alone: owner, mode and what it holds.
state_of() { [ -e "$1" ] && { stat -c '%u %a' "$1"; ls -A "$1" 2>/dev/null; } || echo absent; }

i=0 ran=0
for row in "${cases[@]}"; do
  IFS='|' read -r key what folder <<<"$row"
  i=$((i + 1))
  [ -z "$only" ] || [ "$key" = "$only" ] || continue
  ran=$((ran + 1))
  # A home of the row's own (the user's own folders), and a temporary folder to watch.
  mkdir -p "$work/home$i" "$work/tmp$i"
  runtime=(-u XDG_RUNTIME_DIR)
  [ -z "$folder" ] || runtime=(XDG_RUNTIME_DIR="$folder")
  before=$(state_of "${folder:-/nonexistent}")
  out="$work/run$i.out"
  env "${runtime[@]}" HOME="$work/home$i" TMPDIR="$work/tmp$i" "$bin" >"$out" 2>&1 &
  app=$!
  pids+=("$app")
  splash=$(visible_window "$app" 60)
  check "$what: the splash shows" [ -n "$splash" ]
  if [ -n "$splash" ]; then
    # Return once Launch! holds the focus, which it shows with its black ring: a key
    # pressed before (a slow start, the sanitizers) goes nowhere.
    timeout 30 xdotool windowactivate --sync "$splash" 2>/dev/null || true
    check "$what: Launch! takes the focus within 30 s" \
      bash -c "ASAN_OPTIONS=detect_leaks=0 '$probe' pixel $splash 330 208 000000 30000 >/dev/null"
    xdotool key Return
    launch=$(probe window Form1 30000 || true)
    check "$what: Form1 opens after Return" [ -n "$launch" ]
    if [ -n "$launch" ]; then
      check "$what: Exit shows" bash -c "ASAN_OPTIONS=detect_leaks=0 '$probe' pixel $launch 354 418 ffe0c0 120000 >/dev/null"
      timeout 30 xdotool windowactivate --sync "$launch" key alt+x 2>/dev/null || true
    fi
  fi
  await_end "$app" 30
  check "$what: Alt+X ends it with status 0 (was $status)" [ "$status" = 0 ]
  check "$what: nothing printed ($(head -c 300 "$out" | tr '\n' '|'))" [ ! -s "$out" ]
  made=$(find "$work/tmp$i" -mindepth 1 -maxdepth 1 -printf '%f ')
  check "$what: nothing made in the temporary folder ($made)" [ -z "$made" ]
  after=$(state_of "${folder:-/nonexistent}")
  check "$what: the folder named is left as it was (${before//$'\n'/ } / ${after//$'\n'/ })" [ "$before" = "$after" ]
done

stop_x
check "a row was run (${only:-all})" [ "$ran" -gt 0 ]
echo "$failures failed"
[ "$failures" -eq 0 ]
