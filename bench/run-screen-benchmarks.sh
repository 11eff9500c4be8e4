#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The figures that count for start-up and timing, on a real X server: installs the program
# from BUILD_DIR, starts an Xvfb of its own with openbox and a session bus (as a desktop
# has), then prints the start-up against the bare and floor windows, the frames of one
# start (saved to FRAMES_DIR, default a temporary folder), and the real clock's lateness,
# also with every core kept busy. It decides nothing.
#
#   bench/run-screen-benchmarks.sh BUILD_DIR [RUNS [FRAMES_DIR]]
set -uo pipefail

[[ $# -ge 1 && $# -le 3 ]] || { echo "usage: $0 BUILD_DIR [RUNS [FRAMES_DIR]]" >&2; exit 2; }
build=$1
runs=${2:-21}
bin="$build/bench"
for b in bench_screen_startup bench_timer bench_run; do
  [[ -x $bin/$b ]] || { echo "$0: $bin/$b is missing: build $build with -DTALVOR_BENCH=ON" >&2; exit 1; }
done

lib="$(cd "$(dirname "$0")/../tests/lib" && pwd)"
# The scratch folder, its clean-up and the server with its window manager, as the tests
# have them.
# shellcheck source=../tests/lib/scratch.sh
. "$lib/scratch.sh"
# shellcheck source=../tests/lib/xsession.sh
. "$lib/xsession.sh"
frames=${3:-$work/frames}

cmake --install "$build" --prefix "$work/prefix" >/dev/null || exit 1
program="$work/prefix/bin/talvor-launch"

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A white root: nothing beneath the window reads as caption ink or as the splash colours.
XVFB_OPTIONS=-wr start_x bench 1280x1024x24 || exit 1
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
if command -v dbus-daemon >/dev/null; then
  read -r address pid < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 | paste -s -d ' ')
  pids+=("$pid")
  export DBUS_SESSION_BUS_ADDRESS=$address
else
  echo "(no dbus-daemon: no session bus)"
fi

failed=0
run() {
  local title=$1; shift
  printf '\n== %s ==\n' "$title"
  "$@" || { echo "$0: $* failed (status $?)" >&2; failed=1; }
}
echo "Xvfb $DISPLAY 1280x1024x24, openbox, ${DBUS_SESSION_BUS_ADDRESS:+a session bus, }$(nproc) cores"
run "Start-up on the screen" "$bin/bench_screen_startup" "$program" "$runs"
run "The frames of one start" "$bin/bench_screen_startup" --frames "$frames" "$program"
run "Real clock lateness" "$bin/bench_timer"
run "Real clock lateness, every core busy" "$bin/bench_timer" --busy
run "Whole run on the real clock, about 21 s" "$bin/bench_run"
run "Whole run on the real clock, every core busy, about 21 s" "$bin/bench_run" --busy
exit $failed
