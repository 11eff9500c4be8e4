# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Shared by the shell tests that need a screen: an Xvfb of their own (it picks a free
# display), with a window manager on it or bare. Needs `work` (a scratch directory), `pids`
# (an array the caller's cleanup ends) and `within` (checks.sh) to be set.
: "${work:?xsession.sh is sourced after scratch.sh}"

# start_xvfb NAME [SCREEN]: starts a server of its own, sets DISPLAY and x_pid.
# XVFB_OPTIONS, when set, are more of its options (-dpi 96). The wait is bounded (60 s,
# and 120 s for the window manager: a loaded machine starts them slowly, xfwm4 took 51 s
# beside the whole suite and 30 busy loops); a server that does not come up fails the
# test.
# -noreset: without it the server resets whenever its last client has gone, and drops a
# client that is still connecting then; a window manager that connects while a test's
# xprop leaves ends at once ("Couldn't connect to XServer").
start_xvfb() {
  local name=$1 screen=${2:-1024x768x24} options=()
  read -ra options <<<"${XVFB_OPTIONS:-}"
  rm -f "$work/$name.display"
  Xvfb -displayfd 3 -screen 0 "$screen" "${options[@]}" -nolisten tcp -noreset \
    3>"$work/$name.display" 2>"$work/$name.xvfb.log" &
  x_pid=$!
  pids+=("$x_pid")
  within 60 test -s "$work/$name.display" || { echo "FAILED: Xvfb did not start within 60 s"; return 1; }
  DISPLAY=":$(cat "$work/$name.display")"
  export DISPLAY
}

# wm_command MANAGER: the command line that starts a window manager of the desktop test
# (openbox, xfwm4, kwin_x11, mutter, metacity, icewm, fluxbox). xfwm4 and mutter talk to
# the session bus in `manager_bus` when it is set.
wm_command() {
  case $1 in
    openbox) echo "openbox --sm-disable" ;;
    xfwm4) echo "env DBUS_SESSION_BUS_ADDRESS=${manager_bus:-} xfwm4 --compositor=off --sm-client-disable" ;;
    kwin_x11) echo "env QT_QPA_PLATFORM=xcb kwin_x11" ;;
    mutter) echo "env DBUS_SESSION_BUS_ADDRESS=${manager_bus:-} mutter --x11" ;;
    metacity) echo "metacity" ;;
    icewm) echo "icewm" ;;
    fluxbox) echo "fluxbox" ;;
    *) return 1 ;;
  esac
}

# start_x NAME [SCREEN [MANAGER [ARGUMENT...]]]: the same with a window manager managing
# it (openbox unless one is named); sets wm_pid too. MANAGER is one of wm_command's, or a
# command of its own (a test's manager) run with the arguments. The screen counts as
# managed once the manager is ready for new windows, which is not always once it has set
# _NET_SUPPORTING_WM_CHECK: openbox sets that as soon as it has taken the screen, then
# manages the windows already there, and a MapRequest that comes meanwhile can wait in its
# private event queue until some later event reaches it, often for ever. It runs its
# --startup command only after that.
start_x() {
  local name=$1 screen=${2:-1024x768x24} manager=${3:-openbox} command log ready
  shift $(($# < 3 ? $# : 3))
  if ! read -ra command < <(wm_command "$manager"); then
    command=("$manager" "$@")
    manager=${manager##*/}
  fi
  log="$work/$name.$manager.log" ready="$work/$name.$manager.ready"
  case $manager in
    openbox) command+=(--startup "touch '$ready'") ;;
  esac
  start_xvfb "$name" "$screen" || return 1
  "${command[@]}" >"$log" 2>&1 &
  wm_pid=$!
  pids+=("$wm_pid")
  # Ready, or ended: a manager that ends before it is ready fails the test at once.
  ready_or_gone() { manager_ready "$manager" "$ready" || ! kill -0 "$wm_pid" 2>/dev/null; }
  within 120 ready_or_gone
  manager_ready "$manager" "$ready" && return 0
  if kill -0 "$wm_pid" 2>/dev/null; then
    echo "FAILED: $manager not ready within 120 s; it said:"
  else
    echo "FAILED: $manager ended before it was ready; it said:"
  fi
  tail -n 5 "$log"
  return 1
}

# manager_ready MANAGER READY_FILE: the manager on $DISPLAY is ready for new windows.
manager_ready() {
  case $1 in
    openbox) test -e "$2" ;;
    *) xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ;;
  esac
}

# dead_display: sets `dead` to a display (":N") that no X server answers and none can
# take while the test runs. Nothing listens there (no socket in /tmp/.X11-unix, none in
# the abstract namespace, no lock file), and the test takes its lock, naming itself: an X
# server leaves a display alone whose lock names a living process. Numbers from 600 up,
# far above those the servers of the tests take (-displayfd counts up from 0).
dead_display() {
  local n lock
  for ((n = 600; n < 1000; n++)); do
    lock=/tmp/.X$n-lock
    if [ -e "$lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
    ! grep -q " @/tmp/.X11-unix/X$n\$" /proc/net/unix || continue
    # noclobber: the lock is made here or not at all, never taken from another.
    if (set -C && printf '%10d\n' "$$" >"$lock") 2>/dev/null; then
      locks+=("$lock")
      # A server started without a lock (-nolock) shows only by its socket.
      if [ -e "/tmp/.X11-unix/X$n" ] || grep -q " @/tmp/.X11-unix/X$n\$" /proc/net/unix; then continue; fi
      # shellcheck disable=SC2034 # the caller's
      dead=":$n"
      return 0
    fi
  done
  echo "FAILED: no display number from 600 to 999 is free to stand for a dead one"
  return 1
}

# stop_x: ends this test's server and window manager.
stop_x() {
  kill "$wm_pid" "$x_pid" 2>/dev/null || true
  wait "$wm_pid" "$x_pid" 2>/dev/null || true
}

# visible_window PID SECONDS: prints the id of the process's first visible window, once
# there is one, or nothing when none shows in time (or the process has ended).
visible_window() {
  local pid=$1 id=
  shown_or_gone() {
    id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    [ -n "$id" ] || gone "$pid"
  }
  within "$2" shown_or_gone || true
  echo "$id"
}

# window_states PID: each window the process has made, with its map state and its
# WM_STATE (set by the window manager once it manages the window): what a window that did
# not show was left as, for a failure's report.
window_states() {
  local w found=
  for w in $(xdotool search --pid "$1" 2>/dev/null); do
    found=1
    printf '%s %s %s, %s, WM_STATE %s; ' "$w" "$(xprop -id "$w" WM_NAME 2>/dev/null | sed 's/^[^=]*= *//')" \
      "$(xwininfo -id "$w" 2>/dev/null | awk '/Map State/ { print $3 }')" \
      "$(xwininfo -id "$w" 2>/dev/null | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width/ { w = $2 } /Height/ { h = $2 } END { printf "%sx%s+%s+%s", w, h, x, y }')" \
      "$(xprop -id "$w" WM_STATE 2>/dev/null | sed -n 's/.*window state: *//p' | grep . || echo none)"
  done
  [ -n "$found" ] || printf 'no window at all (%s)' "$(gone "$1" && echo ended || echo running)"
  echo
}

win_field() { xwininfo -id "$1" | sed -n "s/.*$2: *//p"; }
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' '; }
