#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How often a window manager leaves the first window of a client unmanaged, depending on
# when the client starts: STARTS servers, AT_ONCE at a time, each with the manager and then
# PROGRAM (one first window), while every core is kept busy. It decides nothing: it prints
# each start that failed and the count.
#   bench/manager-readiness.sh PROGRAM MANAGER WAIT [STARTS [AT_ONCE [LIMIT]]]
# MANAGER: a manager of tests/lib/xsession.sh (openbox, xfwm4, kwin_x11, mutter, metacity,
# icewm, fluxbox). WAIT: "check", the client starts once _NET_SUPPORTING_WM_CHECK names a
# window; "ready", once start_x counts the screen as managed. LIMIT: the seconds a first
# window is given to be mapped (default 20).
set -uo pipefail
[[ $# -ge 3 ]] || { echo "usage: $0 PROGRAM MANAGER WAIT [STARTS [AT_ONCE [LIMIT]]]" >&2; exit 2; }
program=$1 manager=$2 wait=$3 starts=${4:-80} at_once=${5:-8} limit=${6:-20}
lib="$(cd "$(dirname "$0")/../tests/lib" && pwd)"
# shellcheck source=../tests/lib/scratch.sh
. "$lib/scratch.sh"
# shellcheck source=../tests/lib/xsession.sh
. "$lib/xsession.sh"
[[ $wait == check || $wait == ready ]] || { echo "WAIT is check or ready" >&2; exit 2; }
unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

# One start: prints "ok MS" or "unmanaged ...", the state of the window the client made.
one() {
  local n=$1 command app win started
  # A scratch folder and processes of its own, ended with this start.
  # shellcheck source=../tests/lib/scratch.sh
  . "$lib/scratch.sh"
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
  if [ "$manager" = xfwm4 ] || [ "$manager" = mutter ]; then
    dbus-daemon --session --nofork --address="unix:path=$work/bus" >/dev/null 2>&1 &
    pids+=($!)
    within 10 test -S "$work/bus" || { echo "no bus"; return; }
    export manager_bus="unix:path=$work/bus"
  fi
  if [ "$wait" = ready ]; then
    start_x "s$n" 1024x768x24 "$manager" >"$work/start.out" 2>&1 || { echo "no manager: $(xargs <"$work/start.out")"; return; }
  else
    start_xvfb "s$n" >/dev/null || { echo "no server"; return; }
    read -ra command < <(wm_command "$manager")
    "${command[@]}" >"$work/wm.log" 2>&1 &
    wm_pid=$!
    pids+=("$wm_pid")
    set_or_gone() { supporting_wm || ! kill -0 "$wm_pid" 2>/dev/null; }
    within 30 set_or_gone
    supporting_wm || { echo "no manager ($(gone "$wm_pid" && echo ended || echo running)):" \
      "$(tail -n 3 "$work/wm.log" | tr '\n' '|'); Xvfb $(gone "$x_pid" && echo ended || echo running)"; return; }
  fi
  started=${EPOCHREALTIME/./}
  "$program" >/dev/null 2>&1 &
  app=$!
  pids+=("$app")
  if within "$limit" viewable_window_of "$app"; then
    echo "ok $(((${EPOCHREALTIME/./} - started) / 1000))"
  else
    win=$(xdotool search --pid "$app" 2>/dev/null | head -n 1)
    echo "unmanaged after $limit s: window ${win:-none}${win:+, $(xwininfo -id "$win" | awk '/Map State/ { print $3 }'), WM_STATE $(xprop -id "$win" WM_STATE 2>/dev/null | head -n 1 | sed 's/.*: *//')}"
  fi
}
viewable_window_of() { [ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1)" ]; }
supporting_wm() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

for _ in $(seq "$(nproc)"); do
  sh -c 'while :; do :; done' &
  pids+=($!)
done
began=$SECONDS
worker() {
  local k
  for ((k = $1; k <= starts; k += at_once)); do echo "$k $(one "$k")"; done
}
for w in $(seq "$at_once"); do worker "$w" >"$work/worker$w" &
  pids+=($!)
done
for ((i = ${#pids[@]} - at_once; i < ${#pids[@]}; i++)); do wait "${pids[i]}"; done
cat "$work"/worker* >"$work/all"
grep -v ' ok ' "$work/all" | sort -n
ok=$(grep -c ' ok ' "$work/all")
echo "figures: $manager, wait=$wait: $((starts - ok)) of $starts first windows not mapped within $limit s" \
  "($at_once at once, $(nproc) cores busy, $((SECONDS - began)) s;" \
  "median time to the map $(awk '$2 == "ok" { print $3 }' "$work/all" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }') ms)"
