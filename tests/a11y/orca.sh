#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a blind user hears: the installed program read aloud by Debian's screen reader,
# Orca, through speech-dispatcher and espeak-ng, in a session of its own (an Xvfb, a
# desktop on it, a session bus, the AT-SPI bus and its registry). Presses Return on the
# splash, waits for Exit, presses Tab onto it and Alt+X, and holds what Orca said to
# heard.py's table, the same table on every desktop.
#   orca.sh BUILD_DIR X11PROBE DESKTOP CLOCK_LOG_LIBRARY
# Every wait allows for a loaded machine, where the daemons start many times as slowly
# (speech-dispatcher trades thousands of lines of voices with its module before it
# listens) and Orca speaks later; what is heard is held to the program's own clock
# (tests/e2e/clock_log.cpp), not to how fast the machine lets the speech come.
# On X11 the program runs on the Xvfb under a window manager. On Wayland a compositor
# runs nested on the Xvfb, its output one X window, and the program on it natively; Orca
# stays an X client of the Xvfb and hears the program over AT-SPI all the same. The keys
# reach the program through the output window, and what the compositor shows is read
# back from the Xvfb.
set -euo pipefail
build=$1
probe=$2
desktop=$3
clock_log=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../lib/x_test.sh
. "$here/../lib/x_test.sh"

# name     platform  how it is started
desktops=(
  "openbox  x11      openbox on the Xvfb"
  "weston   wayland  weston on its X11 backend"
  "mutter   wayland  mutter --wayland --nested, no Xwayland"
  "sway     wayland  sway on its X11 backend, as an unprivileged user (it refuses root)"
)
platform=$(printf '%s\n' "${desktops[@]}" | awk -v d="$desktop" '$1 == d { print $2 }')
[ -n "$platform" ] || { echo "no desktop $desktop"; exit 2; }

# require DESCRIPTION COMMAND...: a check the rest of the run stands on.
require() {
  local before=$failures
  check "$@"
  [ "$failures" -eq "$before" ] && return 0
  echo "stopped: the rest depends on it. Orca's last words:"
  tail -n 40 "$work/orca.debug" 2>/dev/null | sed 's/^/  /'
  [ -s "$work/compositor.log" ] && { echo "the compositor said:"; tail -n 20 "$work/compositor.log" | sed 's/^/  /'; }
  exit 1
}
quiet() { "$@" >/dev/null 2>&1; }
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

# --- The desktops ----------------------------------------------------------------------
# Each desktop: start_NAME starts the Xvfb and the desktop on it; on Wayland it sets
# `socket`, the whole path of the compositor's display.
screen=1280x1024x24 output_w=1024 output_h=768
start_openbox() { start_x orca $screen || { sed "s/^/  openbox: /" "$work/orca.openbox.log"; exit 1; }; }
start_weston() {
  start_xvfb orca $screen || exit 1
  cat >"$work/weston.ini" <<EOF
[core]
idle-time=0
[shell]
panel-position=none
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
  socket=$XDG_RUNTIME_DIR/talvor-orca
  weston --backend=x11-backend.so --use-pixman --width=$output_w --height=$output_h --socket=talvor-orca \
    --config="$work/weston.ini" --log="$work/compositor.log" &
  pids+=($!)
}
start_mutter() {
  # Without --no-x11 mutter starts an Xwayland on a display of its own choosing, which
  # another test's server may be taking at the same moment.
  start_xvfb orca $screen || exit 1
  socket=$XDG_RUNTIME_DIR/talvor-orca
  MUTTER_DEBUG_DUMMY_MODE_SPECS=${output_w}x$output_h \
    mutter --wayland --nested --no-x11 --wayland-display=talvor-orca >"$work/compositor.log" 2>&1 &
  pids+=($!)
}
start_sway() {
  # A runtime folder of its own, since sway runs as nobody; the program, as root, finds
  # its socket by the whole path.
  start_xvfb orca $screen || exit 1
  mkdir -m 700 "$work/sway-runtime"
  chown 65534:65534 "$work/sway-runtime"
  chmod 755 "$work"
  printf 'xwayland disable\n' >"$work/sway.conf"
  chmod 644 "$work/sway.conf"
  XDG_RUNTIME_DIR="$work/sway-runtime" WLR_BACKENDS=x11 WLR_RENDERER=pixman \
    setpriv --reuid=65534 --regid=65534 --clear-groups sway -c "$work/sway.conf" >"$work/compositor.log" 2>&1 &
  pids+=($!)
  sway_socket() { socket=$(find "$work/sway-runtime" -maxdepth 1 -type s -name 'wayland-*' | head -n 1); [ -n "$socket" ]; }
  within 60 sway_socket || true
}

# --- How each platform's windows are found and its keys sent ---------------------------
# A place is WINDOW X Y: where a window's picture starts in an X window that shows it.
# at PLACE DX DY RRGGBB MS: the pixel DX, DY into the picture is RRGGBB within MS.
at() { local win=$1 x=$2 y=$3; quiet "$probe" pixel "$win" $((x + $4)) $((y + $5)) "$6" "$7"; }

# X11: the program's own windows, as the server has them.
x11_splash() {
  local id
  id=$(visible_window "$app" 60)
  [ -n "$id" ] && splash=("$id" 0 0)
}
x11_launch() {
  local id
  id=$("$probe" window Form1 30000) && launch=("$id" 0 0)
}
# The keys go to the window with the focus: the launch window, activated.
x11_focus() {
  check "the launch window has the keyboard focus within 30 s" \
    quiet timeout 30 xdotool windowactivate --sync "$1"
}

# Wayland: the compositor's output window; the program's windows are found in it by
# what they show (the splash by its gradient, the launch window by its countdown frame's
# light green, 89 x 97 at 344, 8). The keys go to the output window; the compositor
# gives them to the window it has activated.
output_window() {
  output=$(xdotool search --onlyvisible --name '' 2>/dev/null | while read -r w; do
    [ "$(win_field "$w" Width)" = $output_w ] && echo "$w" && break; done)
  [ -n "$output" ]
}
wayland_ready() {
  require "the compositor makes its Wayland display within 60 s" within 60 test -S "${socket:-/none}"
  require "its output shows on the Xvfb within 60 s" within 60 output_window
  xdotool windowfocus "$output"
  # The pointer rests in a corner, off the windows (sway's focus follows it).
  xdotool mousemove --window "$output" $((output_w - 1)) $((output_h - 1))
}
# The splash by what it shows, whatever lies around it (the output is black until the
# compositor's first frame, on a loaded machine seconds after it maps its window): its
# gradient, at columns across it, on two rows of bare background, and the top edge of
# its panel, grey over white, which alone says where its top is.
# shellcheck disable=SC2054  # each is DX,DY,RRGGBB
splash_look=(0,20,14145a 107,20,143280 214,20,1450a5 321,20,146ecb 428,20,148cf0
  0,250,14145a 107,250,143280 214,250,1450a5 321,250,146ecb 428,250,148cf0
  200,74,144ca0 200,75,808080 200,76,ffffff 200,77,8080ff)
wayland_splash() {
  local place
  place=$("$probe" find "$output" 60000 "${splash_look[@]}") || return 1
  read -r sx sy <<<"$place"
  splash=("$output" "$sx" "$sy")
}
wayland_launch() {
  local g gx gy
  green() { g=$("$probe" colorbox "$output" c0ffc0) && [ "${g#* * }" = "89 97" ]; }
  within 30 green || return 1
  read -r gx gy _ <<<"$g"
  launch=("$output" $((gx - 344)) $((gy - 8)))
}
# The compositor activated the launch window as it mapped it, and nothing can be asked
# of it from outside: Tab and Alt+X tell whether the keys reach it.
wayland_focus() { :; }

# --- The session -----------------------------------------------------------------------
cmake --install "$build" --prefix "$work/prefix" >/dev/null
bin="$work/prefix/bin/talvor-launch"

# A user of our own: home, runtime folder and settings, none shared with other tests.
mkdir -p "$work/home" "$work/speechd" "$work/orca-prefs"
mkdir -m 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" GSETTINGS_BACKEND=memory
unset QT_QPA_PLATFORM WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON \
  SPEECHD_SOCKET DBUS_SESSION_BUS_ADDRESS
dbus-daemon --session --nofork --address="unix:dir=$work" --print-address=3 \
  3>"$work/bus.address" 2>"$work/dbus.log" &
pids+=($!)
require "the session bus starts within 30 s" within 30 test -s "$work/bus.address"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
export DBUS_SESSION_BUS_ADDRESS
"start_$desktop"
[ "$platform" = x11 ] || wayland_ready
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
bus_launcher=$!
pids+=("$bus_launcher")
require "the AT-SPI bus starts within 60 s" within 60 \
  quiet dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress

# Speech-dispatcher's default output, Pulse, fails without a sound server (and Orca then
# hangs on the next key): espeak-ng into ALSA's null device instead.
cat >"$work/speechd/speechd.conf" <<'EOF2'
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" ""
DefaultModule espeak-ng
EOF2
speech-dispatcher --run-single --timeout 0 --config-dir "$work/speechd" --log-dir "$work/speechd" \
  --communication-method unix_socket --socket-path "$work/speechd.sock" --pid-file "$work/speechd.pid" \
  >"$work/speechd.out" 2>&1 &
pids+=($!)
export SPEECHD_ADDRESS="unix_socket:$work/speechd.sock"
require "speech-dispatcher listens within 120 s" within 120 test -S "$work/speechd.sock"

/usr/bin/python3 "$here/orca_session.py" "$work/orca-prefs" "$work/speech.log" "$work/orca.debug" \
  >"$work/orca.out" 2>&1 &
pids+=($!)
require "Orca speaks within 120 s" within 120 grep -qs "SPEECH OUTPUT" "$work/speech.log"
# The AT-SPI bus and the registry, now that they are there.
mapfile -t -O "${#pids[@]}" pids < <(descendants "$bus_launcher")

# --- The run, as a user who cannot see it makes it -------------------------------------
mark started
export TALVOR_CLOCK_LOG="$work/clock.log"
if [ "$platform" = x11 ]; then
  LD_PRELOAD=$clock_log "$bin" >"$work/run.out" 2>&1 &
else
  env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" LD_PRELOAD="$clock_log" "$bin" >"$work/run.out" 2>&1 &
fi
app=$!
pids+=("$app")
require "the splash appears within 60 s" "${platform}_splash"
# The focused Launch! wears a black ring, which it has only while its window is active.
require "the splash is active: Launch! wears its focus ring within 30 s" at "${splash[@]}" 330 208 000000 30000
check "Orca has told of the splash within 60 s" "$here/heard.py" wait "$work/speech.log" "$work/marks" pressed 60
mark pressed
xdotool key Return
require "the launch window appears within 30 s of Return" "${platform}_launch"
mark opened
require "Exit shows within 120 s" at "${launch[@]}" 354 418 ffe0c0 120000 # its light orange
mark exit
check "Orca has told of Exit within 60 s" "$here/heard.py" wait "$work/speech.log" "$work/marks" left 60
"${platform}_focus" "${launch[0]}"
mark tab
xdotool key Tab
check "Orca has told of Tab onto Exit within 60 s" "$here/heard.py" wait "$work/speech.log" "$work/marks" left 60
mark left
xdotool key alt+x
await_end "$app" 30
check "Alt+X ends the program with status 0 (was $status)" [ "$status" = 0 ]
# Every row has been waited for by now. (Orca's echo of the Alt key is no mark to wait
# for: it does not always come before the program has gone.)

"$here/heard.py" check "$work/speech.log" "$work/marks" "$work/clock.log" || failures=$((failures + 1))
echo "$failures failed"
[ "$failures" -eq 0 ]
