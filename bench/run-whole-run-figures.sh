#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole run as a user has it, on an Xvfb of its own with openbox: the installed
# program from BUILD_DIR (and from EARLIER_BUILD_DIR, start by start in turn, where given)
# started, "Launch!" pressed with the keyboard, and, once Exit has shown, its CPU time so
# far, its peak resident memory, and how often its threads woke up in the 10 s after that
# (context switches, voluntary or not, of every thread). It decides nothing.
#
#   bench/run-whole-run-figures.sh BUILD_DIR [EARLIER_BUILD_DIR [RUNS]]
set -uo pipefail

[[ $# -ge 1 && $# -le 3 ]] || { echo "usage: $0 BUILD_DIR [EARLIER_BUILD_DIR [RUNS]]" >&2; exit 2; }
lib="$(cd "$(dirname "$0")/../tests/lib" && pwd)"
# shellcheck source=../tests/lib/scratch.sh
. "$lib/scratch.sh"
# shellcheck source=../tests/lib/xsession.sh
. "$lib/xsession.sh"

builds=("$1")
[[ -n ${2:-} ]] && builds+=("$2")
runs=${3:-3}
names=()
for i in "${!builds[@]}"; do
  cmake --install "${builds[i]}" --prefix "$work/prefix$i" >/dev/null || exit 1
  names+=("${builds[i]}")
done
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_x whole 1280x1024x24 || exit 1
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
ticks=$(getconf CLK_TCK)

switches() {
  local total=0 file
  for file in /proc/"$1"/task/*/status; do
    total=$((total + $(awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { s += $2 } END { print s }' "$file")))
  done
  echo "$total"
}

one_run() {
  local program=$1 pid window before after cpu peak
  "$program" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  window=$(visible_window "$pid" 30)
  [[ -n $window ]] || { echo "no splash"; return 1; }
  xdotool windowactivate --sync "$window" key space 2>/dev/null
  # Exit shows 20.18 s after the launch window's Load; a second more for the slowest start.
  sleep 22
  before=$(switches "$pid")
  sleep 10
  after=$(switches "$pid")
  read -r cpu < <(awk -v t="$ticks" '{ printf "%.3f", ($14 + $15) / t }' "/proc/$pid/stat")
  peak=$(awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null
  echo "CPU ${cpu} s, peak ${peak} MB, $(awk -v n=$((after - before)) 'BEGIN { printf "%.1f", n / 10 }') wake-ups/s after Exit shows"
}

echo "Xvfb $DISPLAY, openbox; $(uptime)"
for ((run = 1; run <= runs; run++)); do
  for i in "${!builds[@]}"; do
    printf '%-28s run %d: %s\n' "${names[i]}" "$run" "$(one_run "$work/prefix$i/bin/talvor-launch")"
  done
done
