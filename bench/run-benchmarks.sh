#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every benchmark built in BUILD_DIR and prints their figures. It builds nothing:
# configure with -DTALVOR_BENCH=ON and build first. The windows go to the offscreen
# platform; with --xcb, and a DISPLAY to show them on, to the X server instead. The
# program itself shows its windows on X11 or Wayland only: without --xcb its start-up
# (and the bare windows' it is set against) is timed on a bare Xvfb of this script's own.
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

# The scratch folder, its clean-up and the server, as the tests have them.
lib="$(cd "$(dirname "$0")/../tests/lib" && pwd)"
# shellcheck source=../tests/lib/scratch.sh
. "$lib/scratch.sh"
# shellcheck source=../tests/lib/xsession.sh
. "$lib/xsession.sh"

export QT_QPA_PLATFORM=$platform
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

failed=0
run() {
  local title=$1; shift
  printf '\n== %s ==\n' "$title"
  "$@" || { echo "$0: $* failed (status $?)" >&2; failed=1; }
}
if [[ $platform == xcb ]]; then
  run "Start-up and peak memory at the splash" "$bin/bench_startup"
else
  display=${DISPLAY:-}
  if start_xvfb startup 1280x1024x24; then
    QT_QPA_PLATFORM=xcb run "Start-up and peak memory at the splash, on a bare Xvfb" "$bin/bench_startup"
    kill "$x_pid" 2>/dev/null || true
    wait "$x_pid" 2>/dev/null || true
  else
    failed=1
  fi
  DISPLAY=$display
fi
run "Splash gradient" "$bin/bench_paint"
run "Real clock lateness" "$bin/bench_timer"
run "Whole run, about 21 s" "$bin/bench_run"
exit $failed
