#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every benchmark built in BUILD_DIR and prints their figures. It builds nothing:
# configure with -DTALVOR_BENCH=ON and build first. The windows go to the offscreen
# platform; with --xcb, and a DISPLAY to show them on, to the X server instead.
#
#   bench/run-benchmarks.sh [--xcb] BUILD_DIR
set -uo pipefail

usage() { echo "usage: $0 [--xcb] BUILD_DIR" >&2; exit 2; }

platform=offscreen
if [[ ${1:-} == --xcb ]]; then
  shift
  if [[ -n ${DISPLAY:-} ]]; then platform=xcb; else echo "$0: no DISPLAY, staying offscreen" >&2; fi
fi
[[ $# -eq 1 ]] || usage
bin="$1/bench"
for b in bench_startup bench_paint bench_timer bench_run; do
  [[ -x $bin/$b ]] || { echo "$0: $bin/$b is missing: build $1 with -DTALVOR_BENCH=ON" >&2; exit 1; }
done

export QT_QPA_PLATFORM=$platform
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
  XDG_RUNTIME_DIR=$(mktemp -d) && export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

failed=0
run() {
  local title=$1; shift
  printf '\n== %s ==\n' "$title"
  "$@" || { echo "$0: $* failed (status $?)" >&2; failed=1; }
}
run "Start-up and peak memory at the splash" "$bin/bench_startup"
run "Splash gradient" "$bin/bench_paint"
run "Real clock lateness" "$bin/bench_timer"
run "Whole run, about 21 s" "$bin/bench_run"
exit $failed
