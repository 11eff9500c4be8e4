#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Accessibility as a screen reader meets it: the installed program on its own Xvfb, with a
# session bus, the AT-SPI bus and its registry, read and driven by screen_reader.py.
#   a11y.sh BUILD_DIR
set -euo pipefail
build=$1
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_xvfb a11y 1280x1024x24
unset QT_QPA_PLATFORM WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# The AT-SPI bus for this session only; its registry starts with it and ends with it.
# The reader keeps its own deadlines; this one is for a reader that hangs all the same.
status=0
# shellcheck disable=SC2016 # expanded by the inner shell, in the session
timeout 600 dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  bus=$!
  /usr/bin/python3 "$0" "$1"
  status=$?
  kill -TERM $bus
  wait $bus
  exit $status' "$(dirname "$0")/screen_reader.py" "$work/prefix/bin/talvor-launch" 2>"$work/bus.log" || status=$?
[ "$status" -eq 0 ] || { echo "status $status; the buses and the reader said:"; grep -v "fd limit" "$work/bus.log"; }
exit "$status"
