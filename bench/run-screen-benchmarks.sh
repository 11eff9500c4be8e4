#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The figures that count for start-up and timing, on a real X server and on a Wayland
# compositor: installs the program from BUILD_DIR, starts an Xvfb of its own with openbox
# and a session bus (as a desktop has), then prints the start-up against the bare and
# floor windows and the frames of one start (saved to FRAMES_DIR, default a temporary
# folder); the same on weston (on its X11 backend in an Xvfb of its own, its output
# filling that screen), its frames in FRAMES_DIR/wayland; and the real clock's lateness,
# also with every core kept busy. With --previous, the program installed from
# PREVIOUS_BUILD_DIR takes its turn in every round of starts too. It decides nothing.
#
#   bench/run-screen-benchmarks.sh [--previous PREVIOUS_BUILD_DIR] BUILD_DIR [RUNS [FRAMES_DIR]]
set -uo pipefail

usage() { echo "usage: $0 [--previous PREVIOUS_BUILD_DIR] BUILD_DIR [RUNS [FRAMES_DIR]]" >&2; exit 2; }
previous_build=
if [[ ${1:-} == --previous ]]; then
  [[ $# -ge 2 ]] || usage
  previous_build=$2
  shift 2
fi
[[ $# -ge 1 && $# -le 3 ]] || usage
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
previous=()
if [[ -n $previous_build ]]; then
  cmake --install "$previous_build" --prefix "$work/previous" >/dev/null || exit 1
  previous=(--previous "$work/previous/bin/talvor-launch")
fi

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
run "Start-up on the screen" "$bin/bench_screen_startup" "${previous[@]}" "$program" "$runs"
run "The frames of one start" "$bin/bench_screen_startup" --frames "$frames" "$program"

# Weston, its output at the top-left of a screen of its own, on a plain background: the
# compositor places each new window where it likes, and the watcher finds it there. No
# animation, no panel. The pointer weston draws stays where it was last seen in its
# window: it comes in from outside at the far corner, off what is read.
if command -v weston >/dev/null; then
  x11_display=$DISPLAY
  background=404040
  start_xvfb bench-wayland 1280x1024x24 || exit 1
  printf '%s\n' "[core]" "idle-time=0" "[shell]" "panel-position=none" "animation=none" \
    "startup-animation=none" "background-color=0xff$background" >"$work/weston.ini"
  socket=talvor-bench-wayland
  weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket=$socket \
    --config="$work/weston.ini" --log="$work/weston.log" 2>>"$work/weston.log" &
  pids+=($!)
  output=
  weston_window() { output=$(xdotool search --class weston 2>/dev/null | head -n 1); [ -n "$output" ]; }
  if within 20 test -S "$XDG_RUNTIME_DIR/$socket" && within 20 weston_window; then
    xdotool mousemove 1279 1023
    xdotool mousemove --window "$output" 1023 767
    echo
    echo "weston on Xvfb $DISPLAY, its output 1024x768 at the top-left"
    WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland run "Start-up on weston" \
      "$bin/bench_screen_startup" --wayland "$background" 1024x768 "${previous[@]}" "$program" "$runs"
    WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland run "The frames of one start on weston" \
      "$bin/bench_screen_startup" --wayland "$background" 1024x768 --frames "$frames/wayland" "$program"
  else
    echo "$0: weston did not start; it said:" >&2
    tail -n 5 "$work/weston.log" >&2
    failed=1
  fi
  export DISPLAY=$x11_display
fi
run "Real clock lateness" "$bin/bench_timer"
run "Real clock lateness, every core busy" "$bin/bench_timer" --busy
run "Whole run on the real clock, about 21 s" "$bin/bench_run"
run "Whole run on the real clock, every core busy, about 21 s" "$bin/bench_run" --busy
exit $failed
