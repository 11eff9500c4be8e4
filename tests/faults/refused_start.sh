#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts that cannot work because the window system refuses the program, one table row
# each: an X server that wants a cookie the program lacks, or has a wrong one, or whose
# client table is full; a Wayland compositor that closes the connection as the program
# starts, or just after it has answered the program's own question (RUNS times over each:
# Qt itself would crash there, now and then); Wayland named with
# no runtime folder to find it in; X11 asked for with no DISPLAY. Each ends by itself with
# status 1 and one line, the program's own, that names the cause: nothing that Xlib,
# libxcb, libwayland or Qt print themselves, and never a signal.
#   refused_start.sh PROGRAM [RUNS]
set -euo pipefail
bin=$1
runs=${2:-40}
name=$(basename "$bin")
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"
isolate_session
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FATAL_WARNINGS XDG_SESSION_TYPE

# own_xvfb NAME ARGS...: an Xvfb of this test's own with ARGS; sets `display` to its name.
# -noreset, as start_x's: without it the server resets whenever its last client goes, and
# the test's own polling clients would now and then have the program meet that reset.
own_xvfb() {
  local label=$1
  shift
  Xvfb -displayfd 3 "$@" -screen 0 640x480x24 -nolisten tcp -noreset 3>"$work/$label.display" >/dev/null 2>"$work/$label.log" &
  pids+=($!)
  within 60 test -s "$work/$label.display" || { echo "FAILED: Xvfb ($label) did not start within 60 s"; exit 1; }
  display=":$(cat "$work/$label.display")"
}

# A server that lets in only the holders of its cookie; the program gets none, or
# another one.
cookie=$(mcookie)
xauth -q -f "$work/server.auth" add :0 . "$cookie" 2>/dev/null
own_xvfb locked -auth "$work/server.auth"
locked=$display
xauth -q -f "$work/right.auth" add "$locked" . "$cookie" 2>/dev/null
xauth -q -f "$work/wrong.auth" add "$locked" . "$(mcookie)" 2>/dev/null
: >"$work/none.auth"

# A server whose client table is full: the smallest one X allows, filled up to the
# refusal, every connection held open.
own_xvfb full -maxclients 64
full=$display
python3 - "/tmp/.X11-unix/X${full#:}" "$work/filled" <<'PY' &
import socket, struct, sys, time
held = []
while True:
    s = socket.socket(socket.AF_UNIX)
    s.connect(sys.argv[1])
    s.sendall(struct.pack("<cxHHHHxx", b"l", 11, 0, 0, 0))  # setup, no authorization
    if s.recv(8)[0] != 1:
        break
    held.append(s)
open(sys.argv[2], "w").write(f"{len(held)}\n")
time.sleep(3600)
PY
pids+=($!)
within 60 test -s "$work/filled" || true
check "the client table of $full is full ($(cat "$work/filled" 2>/dev/null || echo 0) clients held)" test -s "$work/filled"

# A Wayland "compositor" that takes each client and closes the connection at once.
python3 - "$XDG_RUNTIME_DIR/dropping" <<'PY' &
import socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(64)
while True:
    client, _ = server.accept()
    client.close()
PY
pids+=($!)
within 60 test -S "$XDG_RUNTIME_DIR/dropping" || true

# A Wayland "compositor" that answers one client in two (its registry: wl_compositor,
# wl_shm, xdg_wm_base) and drops the other at once: the program's question is answered,
# and Qt's own connection, made next, is closed, as by a compositor that dies just then.
python3 - "$XDG_RUNTIME_DIR/dying" <<'PY' &
import socket, struct, sys
def event(obj, op, payload):
    return struct.pack("<II", obj, ((8 + len(payload)) << 16) | op) + payload
def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)
def serve(client):
    buffered = b""
    while data := client.recv(4096):
        buffered += data
        while len(buffered) >= 8:
            obj, word = struct.unpack("<II", buffered[:8])
            size, op = word >> 16, word & 0xFFFF
            if len(buffered) < size:
                break
            new_id = struct.unpack("<I", buffered[8:12])[0]
            buffered = buffered[size:]
            if (obj, op) == (1, 1):  # wl_display.get_registry
                client.sendall(b"".join(event(new_id, 0, struct.pack("<I", n) + string(name) + struct.pack("<I", 1))
                                        for n, name in enumerate(["wl_compositor", "wl_shm", "xdg_wm_base"], 1)))
            elif (obj, op) == (1, 0):  # wl_display.sync: done, and the callback's id free again
                client.sendall(event(new_id, 0, struct.pack("<I", 1)) + event(1, 1, struct.pack("<I", new_id)))
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(64)
while True:
    for answered in (True, False):
        client, _ = server.accept()
        if answered:
            serve(client)
        client.close()
PY
pids+=($!)
within 60 test -S "$XDG_RUNTIME_DIR/dying" || true

# The fixtures take a program that is let in: with the right cookie, the splash shows.
# Qt would try Wayland first (WAYLAND_DISPLAY is set) and fall back to X11 with two lines
# of complaint; the program goes to X11 at once and says nothing.
DISPLAY=$locked XAUTHORITY="$work/right.auth" WAYLAND_DISPLAY=talvor-none "$bin" >"$work/right.out" 2>&1 &
app=$!
pids+=("$app")
splash=$(DISPLAY=$locked XAUTHORITY="$work/right.auth" visible_window "$app" 60)
check "with the server's cookie the splash shows on $locked" [ -n "$splash" ]
check "and, with WAYLAND_DISPLAY naming no compositor, nothing is printed ($(head -c 300 "$work/right.out" | tr '\n' '|'))" \
  [ ! -s "$work/right.out" ]
kill -TERM "$app" 2>/dev/null || true
await_end "$app" 30

# name | times | environment (env arguments) | pattern the one line matches
cases=(
  "an X server that wants a cookie, and none|1|DISPLAY=$locked XAUTHORITY=$work/none.auth|$locked refused.*Authorization required.*XAUTHORITY"
  "an X server that wants a cookie, and a wrong one|1|DISPLAY=$locked XAUTHORITY=$work/wrong.auth|$locked refused.*Invalid MIT-MAGIC-COOKIE-1 key.*XAUTHORITY"
  "an X server whose client table is full|1|DISPLAY=$full|$full refused.*Maximum number of clients reached"
  "a Wayland compositor that closes the connection as the program starts|$runs|-u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=dropping|compositor at .*dropping closed the connection"
  "a Wayland compositor that goes away between the program's question and Qt's connection|$runs|-u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=dying|compositor at .*dying went away as the program started"
  "the same, found through WAYLAND_DISPLAY alone|1|-u DISPLAY WAYLAND_DISPLAY=dropping|compositor at .*dropping closed the connection.*DISPLAY is not set"
  "WAYLAND_DISPLAY a name, and no XDG_RUNTIME_DIR|1|-u XDG_RUNTIME_DIR -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-0|XDG_RUNTIME_DIR.*full path"
  "QT_QPA_PLATFORM=xcb and no DISPLAY|1|-u DISPLAY QT_QPA_PLATFORM=xcb|xcb.*DISPLAY is not set"
)

for row in "${cases[@]}"; do
  IFS='|' read -r what times environment pattern <<<"$row"
  read -ra words <<<"$environment"
  unset_args=() set_args=()
  for ((w = 0; w < ${#words[@]}; w++)); do
    if [ "${words[w]}" = -u ]; then
      w=$((w + 1))
      unset_args+=(-u "${words[w]}")
    else
      set_args+=("${words[w]}")
    fi
  done
  declare -A seen=()
  for ((run = 1; run <= times; run++)); do
    out="$work/start.out"
    env "${unset_args[@]}" "${set_args[@]}" "$bin" >"$out" 2>&1 &
    app=$!
    pids+=("$app")
    label=$what
    [ "$times" -eq 1 ] || label="$what (start $run of $times)"
    check_ends_with_one_line "$label" "$app" "$out" "$name" "$pattern"
    seen[$status]=$((${seen[$status]:-0} + 1))
  done
  if [ "$times" -gt 1 ]; then
    echo "figures: $what: $(for s in "${!seen[@]}"; do echo -n "status $s ${seen[$s]} times; "; done)"
  fi
  unset seen
done

echo "$failures failed"
[ "$failures" -eq 0 ]
