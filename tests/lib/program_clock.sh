# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The program's own clock, as tests/e2e/clock_log.cpp writes it (one line "NOW DUE" in
# microseconds each time the clock arms its next wake-up; the first from Load): what the
# program's timeline was in this run, against which the test holds what the screen showed.
# Tick K (from 1) is the one line K armed: due at that line's DUE, run by the time of line
# K + 1's NOW. The clock counts a period from a tick's due time, so that the timeline keeps
# to its nominal times, except after a stall: a tick that runs a whole period late or more
# counts the next period from then on (no burst of catch-up ticks), and the rest of the
# timeline comes that much later. Times printed are in milliseconds on the monotonic
# clock, as x11probe prints them.

# tick_due LOG K: when tick K was due.
tick_due() { awk -v k="$2" 'NR == k { printf "%.1f", $2 / 1000 }' "$1"; }

# exit_tick LOG: the tick after which the clock was disarmed: the last of the run.
exit_tick() { awk '$2 == 0 { print NR - 1; exit }' "$1"; }

# check_tick_time LOG WHAT K NOMINAL_MS: tick K was due NOMINAL_MS after Load on the
# program's clock: exactly, within the millisecond between Load reading the clock and
# arming it, later only by what the stalls before it added; no tick took less than 100
# ms to come (the shortest period), so a stall is a tick that ran 100 ms late or more, and
# it adds at most how late it ran. One check, whose description gives the figures.
check_tick_time() {
  local log=$1 what=$2 k=$3 nominal=$4 figures
  figures=$(awk -v k="$k" -v nominal="$nominal" '
    { now[NR] = $1 / 1000; due[NR] = $2 / 1000 }
    END {
      if (NR <= k || due[k] == 0) { print "missing"; exit }
      load = now[1]
      for (j = 1; j < k; j++) { late = now[j + 1] - due[j]; if (late >= 100) { stalls++; allowed += late } }
      printf "%.1f %d %.1f\n", due[k] - load, stalls, allowed
    }' "$log")
  local at stalls allowed
  read -r at stalls allowed <<<"$figures"
  check "$what: due ${nominal} ms after Load on the program's clock (at $at ms; $stalls stalls before it, which may add up to $allowed ms)" \
    awk -v at="$at" -v nominal="$nominal" -v allowed="${allowed:-0}" \
    'BEGIN { exit !(at != "missing" && at >= nominal - 1 && at <= nominal + allowed + 1) }'
}

# check_shown_after WHAT SEEN_MS DUE_MS: the screen showed it no sooner than the program's
# clock made it due.
check_shown_after() {
  check "$1: seen on the screen at ${2:-never}, not before its tick was due (${3:-never})" \
    awk -v seen="${2:--}" -v due="${3:--}" 'BEGIN { exit !(seen != "-" && due != "-" && seen + 0 >= due + 0) }'
}
