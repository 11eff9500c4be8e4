#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts that meet a window system the program cannot use, one ROW of situations each (one
# test entry a row, so that the rows run side by side):
#   x_silent         an X server that takes the connection and never answers
#   x_stopped        a real X server stopped (SIGSTOP) before the start
#   x_slow           an X server that answers late, but within the limit: not called dead
#   x_screen         DISPLAY naming a screen the server lacks
#   wayland_silent   a Wayland socket that takes the connection and never answers: alone,
#                    beside a working X, beside a silent X
#   wayland_stopped  a real compositor (weston) stopped before the start: alone, beside X
#   wayland_socket   WAYLAND_SOCKET handed down stale (a number not open, a file, a
#                    connection the compositor closed): alone, and beside a working X; and
#                    a live one, on which the splash shows
#   no_window        QT_QPA_PLATFORM naming each of Qt's platforms that show no window
# Where nothing can take the program it ends by itself with status 1 and one line, its
# own, that names the cause; where X works beside the Wayland that does not, the splash
# shows on X and nothing is printed. Never a signal. Where the test's own server took the
# connection, the line comes within 5 s of that; the time from the program's start, which
# a loaded machine (and a sanitizer's build) stretches, is printed as a figure.
#   start_deadlines.sh PROGRAM X11PROBE ROW
set -euo pipefail
bin=$1
probe=$2
row=$3
name=$(basename "$bin")
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"
isolate_session
unset DISPLAY QT_QPA_PLATFORM WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE QT_SCALE_FACTOR \
  QT_SCREEN_SCALE_FACTORS QT_FATAL_WARNINGS QT_FATAL_CRITICALS

# A server that takes the connection and sends nothing is told within this of taking it.
deadline_ms=5000

# told WHAT ACCEPTED PATTERN COMMAND...: COMMAND (the program, or what hands it a
# descriptor first) ends by itself with status 1 and one line, its own, matching PATTERN.
# ACCEPTED, unless empty, is the file where this test's silent servers write the time
# they take a connection (emptied here): the line comes within deadline_ms of the first.
runs=0
told() {
  local what=$1 accepted=$2 pattern=$3 start ended out since
  shift 3
  runs=$((runs + 1))
  out="$work/run$runs.out"
  [ -z "$accepted" ] || : >"$accepted"
  start=${EPOCHREALTIME/./}
  "$@" >"$out" 2>&1 &
  local app=$!
  pids+=("$app")
  check_ends_with_one_line "$what" "$app" "$out" "$name" "$pattern"
  ended=${EPOCHREALTIME/./}
  echo "figures: $what: ended $(((ended - start) / 1000)) ms after its start (status $status)"
  [ -n "$accepted" ] || return 0
  since=$(head -n 1 "$accepted")
  if check "$what: its server took the connection" [ -n "$since" ]; then
    since=$(((ended - ${since/./}) / 1000))
    echo "figures: $what: ended $since ms after the connection was taken"
    check "$what: ends within $((deadline_ms / 1000)) s of the connection (after $since ms)" \
      [ "$since" -le "$deadline_ms" ]
  fi
}

# quiet_on_x WHAT COMMAND...: the splash of COMMAND's program shows on $DISPLAY, nothing is
# printed, and SIGTERM ends it with the signal's status.
quiet_on_x() {
  local what=$1 start took out win seen
  shift
  runs=$((runs + 1))
  out="$work/run$runs.out"
  start=${EPOCHREALTIME/./}
  "$@" >"$out" 2>&1 &
  local app=$!
  pids+=("$app")
  win=$(visible_window "$app" 30)
  took=$(((${EPOCHREALTIME/./} - start) / 1000))
  if [ -n "$win" ]; then seen="after $took ms"; else seen=$(window_states "$app"); fi
  check "$what: the splash shows on $DISPLAY ($seen)" [ -n "$win" ]
  check "$what: nothing printed ($(head -c 300 "$out" | tr '\n' '|'))" [ ! -s "$out" ]
  kill -TERM "$app" 2>/dev/null || true
  await_end "$app" 10
  check "$what: SIGTERM ends it (status $status)" [ "$status" = 143 ]
}

# The time now, as bash's EPOCHREALTIME gives it, for a silent server's ACCEPTED file.
accepted_py='
def accepted(path):
    with open(path, "a") as times:
        times.write(f"{time.time():.6f}\n")
'

# silent_x: a "server" that takes every connection and sends nothing, on the first free
# display from 4000 in the abstract namespace, where libxcb looks first (a bind there
# takes the number, or fails when it is taken); sets `silent_display`. It writes the time
# it takes each connection to $work/x.accepted.
silent_x() {
  python3 - "$work/silent.display" "$work/x.accepted" <<PY &
import socket, sys, time
$accepted_py
for number in range(4000, 5000):
    server = socket.socket(socket.AF_UNIX)
    try:
        server.bind(b"\0/tmp/.X11-unix/X%d" % number)
        break
    except OSError:
        server.close()
server.listen(64)
open(sys.argv[1], "w").write(f":{number}\n")
held = []
while True:
    held.append(server.accept()[0])
    accepted(sys.argv[2])
PY
  pids+=($!)
  within 10 test -s "$work/silent.display" || { echo "FAILED: the silent X server did not start"; exit 1; }
  silent_display=$(cat "$work/silent.display")
}

# silent_wayland NAME: a "compositor" at $XDG_RUNTIME_DIR/NAME that takes every connection
# and sends nothing; it writes the time it takes each to $work/NAME.accepted.
silent_wayland() {
  python3 - "$XDG_RUNTIME_DIR/$1" "$work/$1.accepted" <<PY &
import socket, sys, time
$accepted_py
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(64)
held = []
while True:
    held.append(server.accept()[0])
    accepted(sys.argv[2])
PY
  pids+=($!)
  within 10 test -S "$XDG_RUNTIME_DIR/$1" || { echo "FAILED: the silent compositor did not start"; exit 1; }
}

# weston_headless NAME: a real compositor with nothing to show on, its socket NAME; sets
# weston_pid.
weston_headless() {
  weston --backend=headless-backend.so --no-config --idle-time=0 --socket="$1" --log="$work/$1.log" &
  weston_pid=$!
  pids+=("$weston_pid")
  within 20 test -S "$XDG_RUNTIME_DIR/$1" || { echo "FAILED: weston did not start"; tail -n 5 "$work/$1.log"; exit 1; }
}

# handed KIND COMMAND...: runs COMMAND with descriptor 7 made as KIND says and
# WAYLAND_SOCKET=7, as a parent hands a connection down: closed (7 not open), file (open
# on a file), closed-by-compositor (a socket pair whose other end is closed), or
# connect:PATH (connected to the compositor listening at PATH). In the background only:
# COMMAND takes the place of the shell it runs in, so that its process id is the program's.
handed() {
  exec python3 - "$work/handed-file" "$@" <<'PY'
import os, socket, sys
kind = sys.argv[2]
if kind == "closed":
    fd = None
elif kind == "file":
    fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o600)
elif kind == "closed-by-compositor":
    ours, theirs = socket.socketpair()
    theirs.close()
    fd = ours.detach()
elif kind.startswith("connect:"):
    connection = socket.socket(socket.AF_UNIX)
    connection.connect(kind[len("connect:"):])
    fd = connection.detach()
else:
    sys.exit(f"no such kind: {kind}")
try:
    os.close(7)
except OSError:
    pass
if fd is not None:
    os.dup2(fd, 7)
    os.close(fd)
os.environ["WAYLAND_SOCKET"] = "7"
os.execvp(sys.argv[3], sys.argv[3:])
PY
}

case $row in
  x_silent)
    silent_x
    told "an X server that never answers" "$work/x.accepted" \
      "cannot start: the X server at $silent_display does not answer$" \
      env DISPLAY="$silent_display" "$bin"
    told "the same, named with its screen" "$work/x.accepted" \
      "cannot start: the X server at $silent_display does not answer$" \
      env DISPLAY="$silent_display.0" "$bin"
    ;;
  x_stopped)
    start_xvfb stopped
    kill -STOP "$x_pid"
    told "an X server stopped before the start" "" \
      "cannot start: the X server at $DISPLAY does not answer$" env "$bin"
    kill -CONT "$x_pid"
    ;;
  x_slow)
    # A relay to a real server that holds each connection's first answer for half the
    # limit the program gives a server: slow, and alive.
    start_xvfb slow
    python3 - "/tmp/.X11-unix/X${DISPLAY#:}" 1.0 "$work/relay.display" <<'PY' &
import os, socket, sys, threading, time
target, delay = sys.argv[1], float(sys.argv[2])
for number in range(4000, 5000):
    server = socket.socket(socket.AF_UNIX)
    try:
        server.bind(b"\0/tmp/.X11-unix/X%d" % number)
        break
    except OSError:
        server.close()
server.listen(64)
open(sys.argv[3], "w").write(f":{number}\n")
# Descriptors go along with the bytes they came with (Qt hands the server its shared
# memory as one).
def relay(source, sink, hold):
    try:
        while True:
            data, fds, _, _ = socket.recv_fds(source, 65536, 16)
            if not data:
                break
            if hold:
                time.sleep(hold)
                hold = 0
            sent = socket.send_fds(sink, [data], fds) if fds else 0
            sink.sendall(data[sent:])
            for fd in fds:
                os.close(fd)
    except OSError:
        pass
    for end in (sink, source):
        try:
            end.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
while True:
    client = server.accept()[0]
    upstream = socket.socket(socket.AF_UNIX)
    upstream.connect(target)
    threading.Thread(target=relay, args=(client, upstream, 0), daemon=True).start()
    threading.Thread(target=relay, args=(upstream, client, delay), daemon=True).start()
PY
    pids+=($!)
    within 10 test -s "$work/relay.display" || { echo "FAILED: the relay did not start"; exit 1; }
    quiet_on_x "an X server that answers after 1 s" env DISPLAY="$(cat "$work/relay.display")" "$bin"
    ;;
  x_screen)
    start_xvfb screens
    told "a screen the X server lacks" "" "cannot start: the X server at $DISPLAY has no screen 5 " \
      env DISPLAY="$DISPLAY.5" "$bin"
    ;;
  wayland_silent)
    silent_wayland silent
    silent_x
    told "a Wayland socket that never answers" "$work/silent.accepted" \
      "cannot start: the Wayland compositor at $XDG_RUNTIME_DIR/silent does not answer$" \
      env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=silent "$bin"
    told "the same, found through WAYLAND_DISPLAY, and no DISPLAY" "$work/silent.accepted" \
      "compositor at $XDG_RUNTIME_DIR/silent does not answer; no X display either: DISPLAY is not set$" \
      env WAYLAND_DISPLAY=silent "$bin"
    # Each server that sends nothing is waited for in turn.
    told "the same, beside an X server that never answers either" "$work/silent.accepted" \
      "compositor at $XDG_RUNTIME_DIR/silent does not answer; the X server at $silent_display does not answer$" \
      env WAYLAND_DISPLAY=silent DISPLAY="$silent_display" "$bin"
    start_xvfb beside
    quiet_on_x "the same, beside a working X server" env WAYLAND_DISPLAY=silent "$bin"
    ;;
  wayland_stopped)
    weston_headless talvor-stopped
    kill -STOP "$weston_pid"
    told "a compositor stopped before the start" "" \
      "cannot start: the Wayland compositor at $XDG_RUNTIME_DIR/talvor-stopped does not answer$" \
      env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=talvor-stopped "$bin"
    start_xvfb beside
    quiet_on_x "the same, beside a working X server" env WAYLAND_DISPLAY=talvor-stopped "$bin"
    kill -CONT "$weston_pid"
    ;;
  wayland_socket)
    for kind in closed file closed-by-compositor; do
      case $kind in
        closed) why="names no open descriptor" ;;
        file) why="is open on a file, not on a connection to a Wayland compositor" ;;
        closed-by-compositor) why="is a connection the compositor has closed" ;;
      esac
      told "WAYLAND_SOCKET $kind, on Wayland alone" "" "cannot start: WAYLAND_SOCKET=7 $why" \
        handed "$kind" env QT_QPA_PLATFORM=wayland "$bin"
      told "WAYLAND_SOCKET $kind, in a Wayland session without X" "" \
        "cannot start: WAYLAND_SOCKET=7 $why.*; no X display either: DISPLAY is not set$" \
        handed "$kind" env XDG_SESSION_TYPE=wayland "$bin"
    done
    # A live one: weston on its X11 backend inside an Xvfb of this test's own, so that
    # what it shows can be read off Xvfb; the program reaches it only through the socket
    # handed down.
    start_xvfb weston 1024x768x24
    background=404040
    printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nbackground-color=0xff%s\n' "$background" \
      >"$work/weston.ini"
    weston --backend=x11-backend.so --use-pixman --width=800 --height=600 --socket=talvor-handed \
      --config="$work/weston.ini" --log="$work/weston.log" &
    pids+=($!)
    within 20 test -S "$XDG_RUNTIME_DIR/talvor-handed" || { echo "FAILED: weston did not start"; exit 1; }
    output=
    weston_window() { output=$(xdotool search --class weston 2>/dev/null | head -n 1); [ -n "$output" ]; }
    within 20 weston_window || { echo "FAILED: weston shows no window on $DISPLAY"; exit 1; }
    handed "connect:$XDG_RUNTIME_DIR/talvor-handed" env -u DISPLAY XDG_SESSION_TYPE=wayland "$bin" \
      >"$work/live.out" 2>&1 &
    app=$!
    pids+=("$app")
    box=
    # The probe is a test tool: its own leaks at exit are not the program's.
    splash_shown() {
      box=$(ASAN_OPTIONS=detect_leaks=0 "$probe" bounds "$output" "$background" || true)
      [ "${box#* * }" = "429 255" ]
    }
    shown=0
    within 30 splash_shown || shown=$?
    check "a live WAYLAND_SOCKET: the splash shows on weston (weston shows ${box:-its bare background})" \
      [ "$shown" = 0 ]
    check "a live WAYLAND_SOCKET: nothing printed ($(head -c 300 "$work/live.out" | tr '\n' '|'))" \
      [ ! -s "$work/live.out" ]
    kill -TERM "$app" 2>/dev/null || true
    await_end "$app" 10
    check "a live WAYLAND_SOCKET: SIGTERM ends it (status $status)" [ "$status" = 143 ]
    # The stale ones beside a working X server: Qt never sees them.
    for kind in closed file closed-by-compositor; do
      quiet_on_x "WAYLAND_SOCKET $kind, in a Wayland session beside a working X server" \
        handed "$kind" env XDG_SESSION_TYPE=wayland "$bin"
    done
    ;;
  no_window)
    start_xvfb platforms
    for platform in offscreen minimal minimalegl linuxfb eglfs vnc vkkhrdisplay; do
      told "QT_QPA_PLATFORM=$platform" "" \
        "cannot start: QT_QPA_PLATFORM=$platform shows no window the program can use; it runs on X11 \\(xcb\\) or Wayland" \
        env QT_QPA_PLATFORM="$platform" "$bin"
    done
    # Qt would take the first; the program goes to the first it can show its windows on.
    quiet_on_x "QT_QPA_PLATFORM=offscreen;xcb" env "QT_QPA_PLATFORM=offscreen;xcb" "$bin"
    ;;
  *)
    echo "FAILED: no such row: $row"
    exit 1
    ;;
esac

echo "$failures failed"
[ "$failures" -eq 0 ]
