# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Shared by the shell tests: `check DESCRIPTION COMMAND...` runs COMMAND, prints ok or
# FAILED with the description, and counts the failures in `failures`.
failures=0
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# `near A B TOLERANCE`: A lies within TOLERANCE of B.
near() {
  local d=$(($1 - $2))
  [ "${d#-}" -le "$3" ]
}

# `within SECONDS COMMAND...`: runs COMMAND every 20 ms until it succeeds, for SECONDS at
# most; fails when it never did. What a test waits for, with its one limit.
within() {
  local now=${EPOCHREALTIME/./}
  local deadline=$((now + $1 * 1000000))
  shift
  until "$@"; do
    now=${EPOCHREALTIME/./}
    [ "$now" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

# `holds SECONDS MS COMMAND...`: within SECONDS, COMMAND holds on every run for MS
# milliseconds on end: a state that a window manager changes right after it was first
# seen is caught.
holds() {
  local limit=$1
  shift
  held_since=
  within "$limit" held_for "$@"
}
held_for() {
  local hold=$1 now=${EPOCHREALTIME/./}
  shift
  if "$@"; then
    held_since=${held_since:-$now}
    [ $(((now - held_since) / 1000)) -ge "$hold" ]
  else
    held_since=
    return 1
  fi
}

# await_end PID SECONDS: waits that long at most for the process to end; sets `status` to
# its exit status, or to "running" (and kills it) when it did not end in time.
await_end() {
  local pid=$1 limit=$2
  if ! within "$limit" gone "$pid"; then
    # Where each of its threads waits, for the failure's report.
    echo "still running after ${limit} s; its threads wait in:" \
      "$(cat /proc/"$pid"/task/*/wchan 2>/dev/null | tr '\0' ' ' | xargs)"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    status=running
    return 0
  fi
  status=0
  wait "$pid" || status=$?
}
gone() { ! kill -0 "$1" 2>/dev/null; }

# `from_program LINE NAME PATTERN`: LINE is the program's own (it starts with "NAME: ")
# and matches the extended regular expression PATTERN.
from_program() { [[ $1 == "$2: "* ]] && grep -Eq -- "$3" <<<"$1"; }

# `check_ends_with_one_line WHAT PID OUTPUT NAME PATTERN`: the program (process PID,
# whose output goes to the file OUTPUT) ends by itself within 60 s (a generous limit: a
# start on a loaded machine is many times slower) with status 1, having
# printed one line, its own (NAME), that matches PATTERN. Three checks, each named after
# WHAT and showing what was seen.
check_ends_with_one_line() {
  local what=$1 pid=$2 output=$3 name=$4 pattern=$5 first
  await_end "$pid" 60
  first=$(head -n 1 "$output")
  check "$what: status 1 (was $status)" [ "$status" = 1 ]
  check "$what: one line ($(wc -l <"$output") lines: $(head -c 300 "$output" | tr '\n' '|'))" \
    [ "$(wc -l <"$output")" -eq 1 ]
  check "$what: the line is the program's and matches /$pattern/ ($first)" \
    from_program "$first" "$name" "$pattern"
}
