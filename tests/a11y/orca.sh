#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a blind user hears: the installed program read aloud by Debian's screen reader,
# Orca, through speech-dispatcher and espeak-ng, in a session of its own (Xvfb, openbox,
# a session bus, the AT-SPI bus and its registry). Presses Return on the splash, waits for
# Exit, presses Alt+X, and holds what Orca said to heard.py's table.
#   orca.sh BUILD_DIR X11PROBE
set -euo pipefail
build=$1
probe=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../lib/x_test.sh
. "$here/../lib/x_test.sh"

# await SECONDS COMMAND...: polls COMMAND until it succeeds, SECONDS at most.
await() {
  local limit=$1 _
  shift
  for _ in $(seq $((limit * 20))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.05; done
  "$@" >/dev/null 2>&1
}
# require DESCRIPTION COMMAND...: a check the rest of the run stands on.
require() {
  local before=$failures
  check "$@"
  [ "$failures" -eq "$before" ] && return 0
  echo "stopped: the rest depends on it. Orca's last words:"
  tail -n 40 "$work/orca.debug" 2>/dev/null | sed 's/^/  /'
  exit 1
}
mark() { echo "$1 $(date +%s.%N)" >>"$work/marks"; }
# Every process below the given ones, so that the clean-up ends them too (the AT-SPI
# bus and the registry it starts).
descendants() {
  local pid child
  for pid in "$@"; do
    for child in $(pgrep -P "$pid" || true); do
      echo "$child"
      descendants "$child"
    done
  done
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
bin="$work/prefix/bin/talvor-launch"

# A user of our own: home, runtime folder and settings, none shared with other tests.
mkdir -p "$work/home" "$work/speechd" "$work/orca-prefs"
mkdir -m 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" GSETTINGS_BACKEND=memory
unset QT_QPA_PLATFORM WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON \
  SPEECHD_SOCKET DBUS_SESSION_BUS_ADDRESS
start_x orca 1280x1024x24 || { sed "s/^/  openbox: /" "$work/orca.openbox.log"; exit 1; }

dbus-daemon --session --nofork --address="unix:dir=$work" --print-address=3 \
  3>"$work/bus.address" 2>"$work/dbus.log" &
pids+=($!)
require "the session bus starts within 5 s" await 5 test -s "$work/bus.address"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
bus_launcher=$!
pids+=("$bus_launcher")
require "the AT-SPI bus starts within 10 s" await 10 \
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress

# Speech-dispatcher's default output, Pulse, fails without a sound server (and Orca then
# hangs on the next key): espeak-ng into ALSA's null device instead.
cat >"$work/speechd/speechd.conf" <<'EOF'
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" ""
DefaultModule espeak-ng
EOF
speech-dispatcher --run-single --timeout 0 --config-dir "$work/speechd" --log-dir "$work/speechd" \
  --communication-method unix_socket --socket-path "$work/speechd.sock" --pid-file "$work/speechd.pid" \
  >"$work/speechd.out" 2>&1 &
pids+=($!)
export SPEECHD_ADDRESS="unix_socket:$work/speechd.sock"
require "speech-dispatcher listens within 10 s" await 10 test -S "$work/speechd.sock"

/usr/bin/python3 "$here/orca_session.py" "$work/orca-prefs" "$work/speech.log" "$work/orca.debug" \
  >"$work/orca.out" 2>&1 &
pids+=($!)
require "Orca speaks within 30 s" await 30 grep -q "SPEECH OUTPUT" "$work/speech.log"
# The AT-SPI bus and the registry, now that they are there.
mapfile -t -O "${#pids[@]}" pids < <(descendants "$bus_launcher")

# --- The run, as a user who cannot see it makes it -------------------------------------
mark started
"$bin" >"$work/run.out" 2>&1 &
app=$!
pids+=("$app")
splash=$(visible_window "$app" 10)
require "the splash appears within 10 s" [ -n "$splash" ]
require "the splash takes the keyboard focus within 5 s" await 5 \
  bash -c "[ \"\$(xdotool getwindowfocus)\" = '$splash' ]"
check "Orca has told of the splash within 10 s" "$here/heard.py" wait "$work/speech.log" pressed 10
mark pressed
xdotool key Return
launch=$("$probe" window Form1 5000 || true)
mark opened
require "the launch window appears within 5 s of Return" [ -n "$launch" ]
exit_shown() { "$probe" pixel "$launch" 354 418 ffe0c0 30000 >/dev/null; }  # its light orange
require "Exit shows within 30 s" exit_shown
mark exit
check "Orca has told of Exit within 5 s" "$here/heard.py" wait "$work/speech.log" left 5
check "the launch window has the keyboard focus within 5 s" \
  timeout 5 xdotool windowactivate --sync "$launch"
mark left
xdotool key alt+x
await_end "$app" 10
check "Alt+X ends the program with status 0 (was $status)" [ "$status" = 0 ]
# Every row has been waited for by now. (Orca's echo of the Alt key is no mark to wait
# for: it does not always come before the program has gone.)

"$here/heard.py" check "$work/speech.log" "$work/marks" || failures=$((failures + 1))
echo "$failures failed"
[ "$failures" -eq 0 ]
