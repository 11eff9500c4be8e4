# SPDX-License-Identifier: MIT
# Shared by the shell tests that need a screen: an Xvfb of their own (it picks a free
# display), with openbox on it or bare. Needs `work` (a scratch directory), `pids` (an
# array the caller's cleanup ends) and `within` (checks.sh) to be set.

# start_xvfb NAME [SCREEN]: starts a server of its own, sets DISPLAY and x_pid. XVFB_DPI,
# when set, is its dots per inch. The wait is bounded (20 s, and 30 s for the window
# manager: a loaded machine starts them slowly); a server that does not come up
# fails the test.
start_xvfb() {
  local name=$1 screen=${2:-1024x768x24} _ dpi=()
  [ -n "${XVFB_DPI:-}" ] && dpi=(-dpi "$XVFB_DPI")
  rm -f "$work/$name.display"
  Xvfb -displayfd 3 -screen 0 "$screen" "${dpi[@]}" -nolisten tcp 3>"$work/$name.display" 2>"$work/$name.xvfb.log" &
  x_pid=$!
  pids+=("$x_pid")
  within 20 test -s "$work/$name.display" || { echo "FAILED: Xvfb did not start"; return 1; }
  export DISPLAY=":$(cat "$work/$name.display")"
}

# start_x NAME [SCREEN [MANAGER...]]: the same with a window manager managing it (openbox
# unless a command is given); sets wm_pid too.
start_x() {
  local name=$1 screen=${2:-1024x768x24}
  shift $(($# < 2 ? $# : 2))
  local manager=("$@")
  [ ${#manager[@]} -eq 0 ] && manager=(openbox --sm-disable)
  start_xvfb "$name" "$screen" || return 1
  # A manager that ends before it manages the screen is started again: right after a
  # server elsewhere has gone, the display's name can still reach that server for a moment.
  managing() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    if ! kill -0 "$wm_pid" 2>/dev/null; then
      "${manager[@]}" >>"$work/$name.${manager[0]##*/}.log" 2>&1 &
      wm_pid=$!
      pids+=("$wm_pid")
    fi
    return 1
  }
  "${manager[@]}" >"$work/$name.${manager[0]##*/}.log" 2>&1 &
  wm_pid=$!
  pids+=("$wm_pid")
  within 30 managing && return 0
  echo "FAILED: ${manager[0]} did not start; it said:"
  tail -n 5 "$work/$name.${manager[0]##*/}.log"
  return 1
}

# stop_x: ends this test's server and window manager.
stop_x() {
  kill "$wm_pid" "$x_pid" 2>/dev/null || true
  wait "$wm_pid" "$x_pid" 2>/dev/null || true
}

# await_end PID SECONDS: waits that long at most for the process to end; sets `status` to
# its exit status, or to "running" (and kills it) when it did not end in time.
await_end() {
  local pid=$1 limit=$2 _
  for _ in $(seq $((limit * 20))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then
    # Where each of its threads waits, for the failure's report.
    echo "still running after ${limit} s; its threads wait in:" \
      "$(cat /proc/"$pid"/task/*/wchan 2>/dev/null | tr '\0' ' ' | xargs)"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    status=running
    return 0
  fi
  status=0
  wait "$pid" || status=$?
}

# visible_window PID SECONDS: prints the id of the process's first visible window, once
# there is one, or nothing when none shows in time.
visible_window() {
  local pid=$1 limit=$2 _ id
  for _ in $(seq $((limit * 10))); do
    id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
}

win_field() { xwininfo -id "$1" | sed -n "s/.*$2: *//p"; }
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' '; }
