# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced after x_test.sh: a whole run of the program on the test's X server, driven as a
# user drives it. Needs `probe` (the x11probe program's path).
: "${probe:?whole_run.sh needs probe, the x11probe program}"

x11probe() { ASAN_OPTIONS=detect_leaks=0 "$probe" "$@"; }
# shows WINDOW X Y RRGGBB MS: the pixel has that colour within MS milliseconds.
shows() { x11probe pixel "$@" >/dev/null; }

# to_countdown WHAT PID: the splash shows, Return presses Launch! once it holds the focus,
# and the launch window opens; sets `launch` to its id (empty where it did not open).
# Four checks, each named after WHAT.
to_countdown() {
  local what=$1 pid=$2 splash
  launch=
  splash=$(visible_window "$pid" 60)
  check "$what: the splash shows" [ -n "$splash" ]
  [ -n "$splash" ] || return 0
  # Return once Launch! holds the focus, which it shows with its black ring: a key pressed
  # before (a slow start, the sanitizers) goes nowhere.
  timeout 30 xdotool windowactivate --sync "$splash" 2>/dev/null || true
  check "$what: Launch! takes the focus within 30 s" shows "$splash" 330 208 000000 30000
  xdotool key Return
  launch=$(x11probe window Form1 30000 || true)
  check "$what: Form1 opens after Return" [ -n "$launch" ]
}

# to_the_end WHAT PID: on from the countdown: Exit shows, Alt+X presses it, and the
# program ends with status 0 (sets `status`).
to_the_end() {
  local what=$1 pid=$2
  if [ -n "$launch" ]; then
    check "$what: Exit shows" shows "$launch" 354 418 ffe0c0 120000
    timeout 30 xdotool windowactivate --sync "$launch" key alt+x 2>/dev/null || true
  fi
  await_end "$pid" 30
  # shellcheck disable=SC2154 # await_end (checks.sh) sets status
  check "$what: Alt+X ends it with status 0 (was $status)" [ "$status" = 0 ]
}
