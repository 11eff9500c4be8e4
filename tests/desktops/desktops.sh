#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed program on every desktop Debian ships, each on an Xvfb of its own
# (1024 x 768 at 96 dpi), all side by side: the X11 window managers drive the program on
# the server itself, the Wayland compositors run nested on it and the program on
# QT_QPA_PLATFORM=wayland. Each desktop runs three starts (Exit, close, Alt+X) and reports
# every check of the table below; the end is one table, desktops x checks.
#   desktops.sh BUILD_DIR X11PROBE [DESKTOP...]      all desktops, or those named
# A known fault of a desktop is listed under `expected` and reported as xfail, loudly;
# everything else that fails fails the test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# name        platform  what it is
desktops=(
  "openbox      x11      openbox"
  "xfwm4        x11      xfwm4, with its settings daemon on a bus of its own"
  "kwin_x11     x11      kwin_x11 with the Breeze decoration"
  "mutter       x11      mutter --x11"
  "metacity     x11      metacity"
  "icewm        x11      icewm with its taskbar"
  "fluxbox      x11      fluxbox"
  "weston       wayland  weston on its X11 backend"
  "sway         wayland  sway as an unprivileged user"
  "kwin_wayland wayland  kwin_wayland, a copy without its file capability"
  "mutter_wl    wayland  mutter --wayland --nested"
  "cage         wayland  cage as an unprivileged user, with a /tmp of its own"
)

# name              heading  what holds when it passes
checks=(
  "splash_borderless borderless  the splash has no frame: on X11 no extents and no frame window, on Wayland nothing but its 429 x 255"
  "splash_centred    s.centred   the splash's centre on the screen's within 1 px (X11; on Wayland the compositor places)"
  "splash_taskbar    taskbar     the splash asks the manager to keep it out of the taskbar, and the manager keeps that (X11)"
  "splash_gradient   gradient    the splash shows its gradient, left to right, around its panel and button"
  "launch_title      title       the launch window's title is Form1 as the manager reads it"
  "launch_size       client      the client area is 471 x 458 (X11: its size and fixed hints; Wayland: inside the frame)"
  "launch_centred    l.centred   the launch window's frame centred on the screen within 1 px (X11)"
  "launch_actions    actions     the manager offers the launch window neither resize nor maximize: none of _NET_WM_ACTION_RESIZE, _MAXIMIZE_HORZ, _MAXIMIZE_VERT in its _NET_WM_ALLOWED_ACTIONS (X11)"
  "resize            resize      a resize request leaves (or brings back) the size"
  "maximize          maximize    a maximize request leaves (or brings back) the size and the program running"
  "fullscreen        fullscreen  a fullscreen request leaves (or brings back) the size and the program running"
  "buttons           buttons     the title bar drawn for the window has the icon, the title and one button, close (Wayland, drawn by the client)"
  "exit              exit        a click on Exit ends the program with status 0"
  "alt_x             alt+x       Alt+X ends the program with status 0"
  "close             close       closing the launch window through the desktop ends the program with status 0"
)

# Known faults: "desktop check". Each is reported as xfail; once it passes it reads XPASS.
# A start that a fault ends takes the checks after it in that start along.
expected=(
  "sway resize" # sway sizes a floating window's frame as told, whatever the window's size
)

screen_w=1024 screen_h=768
# The client area, and where its parts are, in pixels of the client.
client_w=471 client_h=458
green=(344 8 89 97 c0ffc0) # fraCount, all light green
exit_at=(354 418 ffe0c0) # a pixel of Exit's light orange, shown at 20.2 s
exit_click=(384 424)
launch_click=(364 224) # "Launch!" on the splash
# The splash's gradient at columns across it, on rows of bare background.
gradient=("0 14145a" "107 143280" "214 1450a5" "321 146ecb" "428 148cf0")

field() { awk -v n="$2" '{ print $n }' <<<"$1"; }

# ---------------------------------------------------------------------------------------
# One desktop: `desktops.sh --row NAME PREFIX X11PROBE RESULTS`
# ---------------------------------------------------------------------------------------
if [ "${1:-}" = --row ]; then
  desktop=$2 prefix=$3 probe=$4 results=$5
  # shellcheck source=../lib/scratch.sh
  . "$here/../lib/scratch.sh"
  # shellcheck source=../lib/xsession.sh
  . "$here/../lib/xsession.sh"
  trap 'exit 143' TERM
  chmod 755 "$work"
  bin="$prefix/bin/talvor-launch"
  platform=
  for row in "${desktops[@]}"; do [ "$(field "$row" 1)" = "$desktop" ] && platform=$(field "$row" 2); done
  [ -n "$platform" ] || { echo "no desktop $desktop"; exit 2; }
  : >"$results"
  result() { echo "$1 $2 ${*:3}" >>"$results"; echo "$desktop $1: $2 ${*:3}"; }
  judge() { # judge CHECK DETAIL COMMAND...: ok when COMMAND holds
    local name=$1 detail=$2
    shift 2
    if "$@"; then result "$name" ok "$detail"; else result "$name" FAIL "$detail"; fi
  }
  half_near() { local d=$(($1 - $2)); [ "${d#-}" -le 2 ]; } # A/2 within 1 px of B/2
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
  mkdir -p "$XDG_CONFIG_HOME"
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER
  # The program talks to no session bus (none is started for it either); the managers that
  # want one (xfwm4's settings, mutter) get a bus of the row's own, ended with it, so that
  # nothing it starts outlives the row.
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
  bus="unix:path=$work/bus"
  dbus-daemon --session --nofork --address="$bus" >/dev/null 2>&1 &
  pids+=($!)
  within 30 test -S "$work/bus" || { echo "no session bus"; exit 1; }
  export XVFB_OPTIONS="-dpi 96" manager_bus=$bus
  # Every start's end: its status once it has ended, "running" after 10 s.
  ended() { await_end "$1" 60 >/dev/null; [ "$status" = 0 ]; }

  # --- X11 ------------------------------------------------------------------------------
  geometry() { # x y w h of the client area
    xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
      /Width/ { w = $2 } /Height/ { h = $2 } END { print x + 0, y + 0, w + 0, h + 0 }'
  }
  # The frame as the manager states it (_NET_FRAME_EXTENTS), else the window that holds
  # the client: x y w h.
  frame_box() {
    local x y w h l r t b
    read -r x y w h < <(geometry "$1")
    if IFS=, read -r l r t b < <(frame_extents "$1") && [ -n "$b" ]; then
      echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
    else
      "$probe" outer "$1"
    fi
  }
  centred() { local x y w h; read -r x y w h < <(frame_box "$1"); half_near $((2 * x + w)) "$screen_w" && half_near $((2 * y + h)) "$screen_h"; }
  client_is() { [ "$(geometry "$1" | cut -d' ' -f3-4)" = "$client_w $client_h" ]; }
  x11_start() {
    "$bin" >"$work/$1.out" 2>&1 &
    app=$!
    pids+=("$app")
    splash=$(visible_window "$app" 60)
    [ -n "$splash" ] || { echo "no splash within 60 s; the program's windows: $(window_states "$app")"; return 1; }
  }
  x11_launch() {
    xdotool mousemove --window "$splash" "${launch_click[@]}" click 1
    launch=$("$probe" window Form1 30000 || true)
    [ -n "$launch" ] || { echo "no launch window within 30 s; the program's windows: $(window_states "$app")"; return 1; }
  }
  # Exit shows 20.18 s after Load on the program's clock, which a loaded machine stretches
  # (a tick a period late counts the next period from then on): a wait, not a timing.
  x11_exit_shown() { "$probe" pixel "$launch" "${exit_at[@]}" 120000 >/dev/null; }
  x11_gradient() {
    local column wanted row
    for entry in "${gradient[@]}"; do
      read -r column wanted <<<"$entry"
      for row in 20 250; do "$probe" pixel "$splash" "$column" "$row" "$wanted" 30000 >/dev/null || return 1; done
    done
  }
  # A manager's request, then: the client area back at its size, and still centred.
  # What is described is what the wait saw last.
  x11_request() {
    local name=$1 outcome=ok
    shift
    "$@" >/dev/null 2>&1 || true
    holds 30 800 client_is "$launch" || outcome=FAIL
    result "$name" "$outcome" "after: $(geometry "$launch"), frame $(frame_box "$launch")"
  }
  x11_row() {
    start_x "$desktop" 1024x768x24 "$desktop" || { echo "no desktop"; return 1; }
    # The first start: the splash, the launch window, Exit.
    x11_start a || return 1
    within 30 centred "$splash" || true
    local extents outer
    extents=$(frame_extents "$splash")
    outer=$("$probe" outer "$splash")
    judge splash_borderless "extents ${extents:-none}, outer $outer" \
      bash -c "[ '${extents:-0,0,0,0}' = 0,0,0,0 ] && [ '$outer' = '$(geometry "$splash")' ]"
    judge splash_centred "frame $(frame_box "$splash")" centred "$splash"
    local state
    state=$(xprop -id "$splash" _NET_WM_STATE)
    judge splash_taskbar "${state#*= }" grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state"
    judge splash_gradient "at (0, 20): $("$probe" rgb "$splash" 0 20)" x11_gradient
    x11_launch || return 1
    within 30 centred "$launch" || true
    local title hints
    # The name the manager shows, where it says one; else the window's own.
    title=$(xprop -id "$launch" _NET_WM_VISIBLE_NAME)
    [[ $title == *=* ]] || title=$(xprop -id "$launch" _NET_WM_NAME)
    judge launch_title "${title#*= }" [ "${title#*= }" = '"Form1"' ]
    hints=$(xprop -id "$launch" WM_NORMAL_HINTS)
    judge launch_size "$(geometry "$launch"), $(grep -o 'm[a-z]* size: [0-9]* by [0-9]*' <<<"$hints" | xargs)" \
      bash -c "[ '$(geometry "$launch" | cut -d' ' -f3-4)' = '$client_w $client_h' ] &&
        grep -q 'minimum size: $client_w by $client_h' <<<'$hints' && grep -q 'maximum size: $client_w by $client_h' <<<'$hints'"
    judge launch_centred "frame $(frame_box "$launch")" centred "$launch"
    local actions offered
    actions=$(xprop -id "$launch" _NET_WM_ALLOWED_ACTIONS)
    offered=$(grep -o '_NET_WM_ACTION_\(RESIZE\|MAXIMIZE_HORZ\|MAXIMIZE_VERT\)\b' <<<"$actions" | xargs)
    judge launch_actions "offered: ${offered:-none of them}; all: ${actions#*= }" \
      bash -c "[[ '$actions' == *=* ]] && [ -z '$offered' ]"
    result buttons - "the manager draws the title bar; the program asks for close only"
    if x11_exit_shown; then
      xdotool mousemove --window "$launch" "${exit_click[@]}" click 1
      ended "$app" || true
      judge exit "status $status" [ "$status" = 0 ]
    else
      result exit FAIL "Exit did not show"
    fi
    # The second: the manager's requests, then closed through the manager
    # (_NET_CLOSE_WINDOW).
    if x11_start b && x11_launch; then
      x11_request maximize wmctrl -i -r "$launch" -b add,maximized_vert,maximized_horz
      wmctrl -i -r "$launch" -b remove,maximized_vert,maximized_horz >/dev/null 2>&1 || true
      x11_request fullscreen wmctrl -i -r "$launch" -b add,fullscreen
      wmctrl -i -r "$launch" -b remove,fullscreen >/dev/null 2>&1 || true
      x11_request resize xdotool windowsize "$launch" 600 500
      wmctrl -i -c "$launch"
      ended "$app" || true
      judge close "status $status" [ "$status" = 0 ]
    else
      for check in resize maximize fullscreen close; do result $check FAIL "no launch window"; done
    fi
    # The third: Alt+X once Exit shows, the window active.
    if x11_start c && x11_launch && x11_exit_shown; then
      xdotool windowactivate --sync "$launch" >/dev/null 2>&1 || xdotool windowfocus --sync "$launch" || true
      xdotool key alt+x
      ended "$app" || true
      judge alt_x "status $status" [ "$status" = 0 ]
    else
      result alt_x FAIL "no Exit"
    fi
  }

  # --- Wayland --------------------------------------------------------------------------
  # The compositor runs nested on the Xvfb, its output a window at the top-left; what it
  # shows is read from the server, and xdotool's pointer and keys reach it there.
  unprivileged=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  wl_compositor() {
    case $desktop in
      weston)
        cat >"$work/weston.ini" <<EOF
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff404040
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
        socket=talvor-desktop
        weston --backend=x11-backend.so --use-pixman --width=$screen_w --height=$screen_h --socket=$socket \
          --config="$work/weston.ini" --log="$work/compositor.log" &
        ;;
      sway)
        printf 'xwayland disable\noutput * bg #404040 solid_color\n' >"$work/sway.conf"
        chmod 644 "$work/sway.conf"
        chown 65534:65534 "$XDG_RUNTIME_DIR"
        socket=wayland-1
        WLR_BACKENDS=x11 WLR_RENDERER=pixman "${unprivileged[@]}" sway -c "$work/sway.conf" >"$work/compositor.log" 2>&1 &
        ;;
      kwin_wayland)
        # A copy runs where the file capability of the installed one makes exec fail.
        cp /usr/bin/kwin_wayland "$work/kwin_wayland"
        socket=talvor-desktop
        "$work/kwin_wayland" --x11-display "$DISPLAY" --width $screen_w --height $screen_h --socket $socket \
          >"$work/compositor.log" 2>&1 &
        ;;
      mutter_wl)
        socket=talvor-desktop
        MUTTER_DEBUG_DUMMY_MODE_SPECS=${screen_w}x$screen_h DBUS_SESSION_BUS_ADDRESS=$bus \
          mutter --wayland --nested --no-x11 --wayland-display=$socket >"$work/compositor.log" 2>&1 &
        ;;
    esac
    pids+=($!)
    within 60 test -S "$XDG_RUNTIME_DIR/$socket"
  }
  # Cage runs one program and ends with it: a compositor for each start. Its Xwayland
  # takes the first free display, so it gets a /tmp of its own (the program in it, and
  # our server's socket as the only display), and a network namespace of its own, where
  # the abstract sockets of the displays are: its display can never be another's.
  cage_start() {
    local n=${DISPLAY#:}
    mkdir -p "$work/tmp/prefix" "$work/tmp/run" "$work/tmp/.X11-unix"
    chmod 1777 "$work/tmp" "$work/tmp/.X11-unix"
    touch "$work/tmp/.X11-unix/X$n"
    chown 65534:65534 "$work/tmp/run"
    chmod 700 "$work/tmp/run"
    cp "$here/../lib/checks.sh" "$work/tmp/checks.sh"
    chmod 644 "$work/tmp/checks.sh"
    cat >"$work/tmp/app.sh" <<EOF
#!/bin/bash
# Waits for the test's go, so that the empty output is seen first.
. /tmp/checks.sh
within 120 test -e /tmp/go || exit 124
QT_QPA_PLATFORM=wayland $wl_env /tmp/prefix/bin/talvor-launch >/tmp/$1.out 2>&1
echo \$? >/tmp/$1.status
EOF
    chmod 755 "$work/tmp/app.sh"
    rm -f "$work/tmp/go" "$work/tmp/$1.status"
    unshare --mount --net --propagation private sh -c "mount --bind '$prefix' '$work/tmp/prefix' &&
      mount --bind /tmp/.X11-unix/X$n '$work/tmp/.X11-unix/X$n' && mount --rbind '$work/tmp' /tmp && exec env XDG_RUNTIME_DIR=/tmp/run WLR_BACKENDS=x11 WLR_RENDERER=pixman \
      ${unprivileged[*]} cage -- /tmp/app.sh" >"$work/compositor.$1.log" 2>&1 &
    cage_pid=$!
    pids+=("$cage_pid")
  }
  has_output() { [ -n "$(output_window)" ]; }
  no_box() { [ -z "$(box)" ]; }
  output_window() { xdotool search --onlyvisible --name '' 2>/dev/null | while read -r w; do
    [ "$(xwininfo -id "$w" | awk '/Width/ { print $2 }')" = "$screen_w" ] && echo "$w" && break; done; }
  # The desktop as it is with no window of ours: what changes from it is our windows.
  still() {
    "$probe" snap root "$work/empty.new" || return 1
    cmp -s "$work/empty.new" "$work/empty" && return 0
    mv "$work/empty.new" "$work/empty"
    return 1
  }
  snap_empty() { "$probe" snap root "$work/empty"; holds 60 1500 still || true; }
  box() { "$probe" changed root "$work/empty" || true; }
  # Waits for what changed to be one box of W x H (or any, without them); sets bx by bw bh.
  await_box() {
    local b=
    box_is() {
      b=$(box)
      [ -n "$b" ] && { [ $# -eq 0 ] || [ "${b#* * }" = "$1 $2" ]; }
    }
    within 60 box_is "$@" || { echo "  shown: ${b:-nothing}"; return 1; }
    read -r bx by bw bh <<<"$b"
  }
  # The client area's corner, found by the frame's light green: cx cy.
  find_client() {
    local g
    g=$("$probe" colorbox root "${green[4]}") || return 1
    read -r gx gy gw gh <<<"$g"
    # Whole and at its size: not scaled by an animation, nor a second copy fading.
    [ "$gw $gh" = "${green[2]} ${green[3]}" ] || return 1
    cx=$((gx - green[0])) cy=$((gy - green[1]))
  }
  wl_env="WAYLAND_DEBUG=client"
  wl_start() {
    if [ "$desktop" = cage ]; then
      cage_start "$1"
      within 60 has_output || return 1
      "$probe" snap root "$work/empty"
      touch "$work/tmp/go"
      app_out="$work/tmp/$1.out"
    else
      env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client "$bin" >"$work/$1.out" 2>&1 &
      app=$!
      pids+=("$app")
      app_out="$work/$1.out"
    fi
    await_box 429 255 || return 1
    sx=$bx sy=$by
  }
  wl_ended() {
    if [ "$desktop" = cage ]; then
      within 60 test -s "$work/tmp/$1.status" || true
      await_end "$cage_pid" 30 >/dev/null || true
      status=$(cat "$work/tmp/$1.status" 2>/dev/null || echo running)
    else
      await_end "$app" 60 >/dev/null || true
    fi
    # A start that did not end well shows what the program said (its scratch goes with the row).
    [ "$status" = 0 ] || sed "s/^/  program: /" "$app_out" 2>/dev/null | tail -n 20
    [ "$status" = 0 ]
  }
  click_at() { xdotool mousemove "$1" "$2" click 1; xdotool mousemove $((screen_w - 1)) $((screen_h - 1)); }
  wl_launch() {
    click_at $((sx + launch_click[0])) $((sy + launch_click[1]))
    within 60 find_client || return 1
    # Until the splash has gone (some compositors fade it) and the frame stays put.
    last_box=
    holds 60 1000 steady_frame || true
    read -r lx ly lw lh <<<"$last_box"
    [ -n "$lh" ]
  }
  # What changed is one box that holds the client, and the screen is as at the last look
  # outside the client, whose countdown and ascent go on (a compositor may still be fading
  # the splash out, or moving the frame). After the lift-off the countdown's frame, by
  # which the client is found, has gone: the box is taken as it is.
  steady_frame() {
    local b held=1 same=false
    if ! find_client; then
      last_box=$(box)
      return 0
    fi
    if [ -s "$work/look" ] && ! "$probe" changed root "$work/look" "$cx" "$cy" "$client_w" "$client_h" >/dev/null; then
      same=true
    fi
    "$probe" snap root "$work/look"
    b=$(box)
    if $same && [ -n "$b" ] && [ "$b" = "$last_box" ] && find_client; then
      read -r bx by bw bh <<<"$b"
      [ "$bx" -le "$cx" ] && [ "$by" -le "$cy" ] && [ $((bx + bw)) -ge $((cx + client_w)) ] &&
        [ $((by + bh)) -ge $((cy + client_h)) ] && held=0
    fi
    last_box=$b
    return "$held"
  }
  # Exit's colour where the client is now (a compositor may still move the window; once
  # the frame has gone at lift-off, where it was last seen).
  exit_visible() {
    find_client || true
    [ "$("$probe" rgb root $((cx + exit_at[0])) $((cy + exit_at[1])))" = "${exit_at[2]}" ]
  }
  wl_exit_shown() { within 120 exit_visible; }
  wl_gradient() {
    local column wanted row
    for entry in "${gradient[@]}"; do
      read -r column wanted <<<"$entry"
      for row in 20 250; do "$probe" pixel root $((sx + column)) $((sy + row)) "$wanted" 30000 >/dev/null || return 1; done
    done
  }
  # The title bar's ink: runs of columns that differ from the bar's own colour, as
  # "from-to" pairs, gaps under 6 px joined. Read between the frame's top and the client's.
  title_marks() {
    local top=$((ly + 3)) bottom=$((cy - 3))
    [ "$bottom" -gt "$top" ] || return 0
    import -window root -crop "${lw}x$((bottom - top))+$lx+$top" +repage txt:- 2>/dev/null | awk -F'[ ,:]+' '
      NR > 1 { x = $1; c = $NF; seen[x] = seen[x] " " c; count[c]++ ; cols[x] = 1 }
      END {
        for (c in count) if (count[c] > best) { best = count[c]; bar = c }
        for (x in cols) { n = split(seen[x], cs, " "); for (i = 1; i <= n; i++) if (cs[i] != bar) ink[x] = 1 }
        start = -1; last = -100
        for (x = 0; x in cols; x++) if (x in ink) { if (x - last > 6) { mark(); start = x } last = x }
        mark(); print ""
      }
      # Marks under 3 px wide are the edges of the frame, not what the bar shows.
      function mark() { if (start >= 0 && last - start >= 2) printf "%d-%d ", start, last
      }'
  }
  # The window's size is back (a compositor may leave it elsewhere).
  box_back() { [ "$(box | cut -d' ' -f3-4)" = "$lw $lh" ]; }
  running() { # an ended program that has not been waited for is a zombie
    if [ "$desktop" = cage ]; then [ ! -s "$work/tmp/b.status" ]; else ! grep -qs '^State:.*Z' /proc/"$app"/status && kill -0 "$app" 2>/dev/null; fi
  }
  # What is described is what the wait saw last.
  wl_request() {
    local name=$1 outcome=ok
    shift
    "$@" >/dev/null 2>&1 || true
    settled || outcome=FAIL
    result "$name" "$outcome" "after: $(box)$(running || echo ", the program ended: $(grep -v '^\[' "$app_out" | tail -n 2 | xargs)")"
  }
  settled() { holds 30 800 box_back && running; }
  swaymsg_() { swaymsg -s "$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock)" "$@"; }
  wl_row() {
    start_xvfb "$desktop" 1024x768x24 || { echo "no server"; return 1; }
    if [ "$desktop" != cage ]; then
      wl_compositor || { echo "no compositor"; tail -n 20 "$work/compositor.log"; return 1; }
      within 60 has_output || { echo "no output window"; return 1; }
    fi
    # Keys go to the output window; the pointer leaves it and comes back (a compositor may
    # follow it only once it has come in), then waits in the bottom-right corner.
    xdotool mousemove $((screen_w - 1)) $((screen_h - 1))
    [ "$desktop" != cage ] && "$probe" cover $((screen_w - 40)) $((screen_h - 40)) 40 40 100 && snap_empty
    wl_start a || { echo "no splash"; return 1; }
    local b
    b=$(box)
    judge splash_borderless "shown: $b (429 x 255 is the splash alone)" \
      bash -c "[ '${b#* * }' = '429 255' ] && [ \"\$('$probe' rgb root $sx $sy)\" = 14145a ]"
    result splash_centred - "placed by the compositor at $sx, $sy"
    result splash_taskbar - "no taskbar protocol"
    judge splash_gradient "at (0, 20): $("$probe" rgb root "$sx" $((sy + 20)))" wl_gradient
    wl_launch || { echo "no launch window"; return 1; }
    import -window root "$work/launch.png" 2>/dev/null || true
    local title
    title=$(grep -o 'set_title("[^"]*")' "$app_out" | tail -n 1)
    [ "$desktop" = sway ] && title="$title, sway: $(swaymsg_ -t get_tree | grep -o '"name": "Form1"' | head -n 1)"
    judge launch_title "$title" grep -q 'set_title("Form1")' <<<"$title"
    local left=$((cx - lx)) top=$((cy - ly)) right=$((lx + lw - cx - client_w)) bottom=$((ly + lh - cy - client_h))
    judge launch_size "frame $lx $ly $lw $lh, client at $cx $cy: borders $left $top $right $bottom" \
      bash -c "[ $right -eq $left ] && [ $bottom -eq $left ] && [ $left -ge 0 ] && [ $top -ge 0 ]"
    result launch_centred - "placed by the compositor at $lx, $ly"
    result launch_actions - "no allowed actions on Wayland"
    local marks
    marks=$(title_marks)
    case $desktop in
      weston | mutter_wl | cage)
        # The icon at the left end, the title, then one button at the right end.
        judge buttons "marks in the title bar: ${marks:-none}" bash -c "[ \$(wc -w <<<'$marks') -eq 3 ]" ;;
      *) result buttons - "the compositor's own title bar, marks: ${marks:-none}" ;;
    esac
    if running && wl_exit_shown; then
      click_at $((cx + exit_click[0])) $((cy + exit_click[1]))
      wl_ended a || true
      judge exit "status $status" [ "$status" = 0 ]
    else
      result exit FAIL "Exit did not show (running: $(running && echo yes || echo no))"
    fi
    # The second start: the requests, then closed through the title bar: the rightmost
    # mark, the close button (sway has none and closes on its own command).
    if { [ "$desktop" = cage ] || within 30 no_box; } && wl_start b && wl_launch; then
      # Requests, the resize last (a compositor that grants it keeps its frame at that
      # size): the title bar double-clicked and, where the window draws it and it has
      # more than its icon, its title and the close button, its second button from the
      # right (maximize) pressed;
      # fullscreen where the compositor takes it from outside; the bottom-right corner
      # dragged.
      maximize() {
        local y=$(((ly + cy) / 2)) second
        xdotool mousemove $((lx + lw / 3)) "$y" click --repeat 2 --delay 80 1
        second=$(wc -w <<<"$marks")
        if [[ $desktop =~ ^(weston|mutter_wl|cage)$ ]] && [ "$second" -ge 4 ]; then
          second=$(awk '{ print $(NF - 1) }' <<<"$marks")
          xdotool mousemove $((lx + (${second%-*} + ${second#*-}) / 2)) "$y" click 1
        fi
        xdotool mousemove $((screen_w - 1)) $((screen_h - 1))
      }
      wl_request maximize maximize
      if [ "$desktop" = sway ]; then
        wl_request fullscreen swaymsg_ '[title="Form1"] fullscreen enable'
      else
        result fullscreen - "no fullscreen request from outside"
      fi
      drag() {
        xdotool mousemove $((lx + lw - 1)) $((ly + lh - 1))
        for step in "mousedown 1" "mousemove_relative 40 30" "mousemove_relative 40 30" "mouseup 1"; do
          sleep 0.2
          # shellcheck disable=SC2086
          xdotool $step
        done
        xdotool mousemove $((screen_w - 1)) $((screen_h - 1))
      }
      if [ "$desktop" = sway ]; then
        wl_request resize swaymsg_ '[title="Form1"] resize set 600 500'
      else
        wl_request resize drag
      fi
      # Where the window is now.
      last_box=
      holds 60 1000 steady_frame || true
      read -r lx ly lw lh <<<"$last_box"
      local how="sway's kill" button
      if ! running; then
        how="(it had ended)"
      elif [ "$desktop" = sway ]; then
        swaymsg_ '[title="Form1"] kill' >/dev/null
      else
        marks=$(title_marks)
        button=$(awk '{ print $NF }' <<<"$marks")
        button=${button:-0-0}
        how="a click at $((lx + (${button%-*} + ${button#*-}) / 2)),$(((ly + cy) / 2)), marks $marks"
        click_at $((lx + (${button%-*} + ${button#*-}) / 2)) $(((ly + cy) / 2))
      fi
      wl_ended b || true
      judge close "status $status after $how" [ "$status" = 0 ]
    else
      for check in resize maximize fullscreen close; do result $check FAIL "no launch window"; done
    fi
    if { [ "$desktop" = cage ] || within 30 no_box; } && wl_start c && wl_launch && wl_exit_shown; then
      xdotool key alt+x
      wl_ended c || true
      judge alt_x "status $status" [ "$status" = 0 ]
    else
      result alt_x FAIL "no Exit"
    fi
    return 0
  }

  outcome=0
  if [ "$platform" = x11 ]; then x11_row || outcome=$?; else wl_row || outcome=$?; fi
  # What the programs and the desktop said, and the last picture, for a look.
  if [ -n "${DESKTOP_LOGS:-}" ]; then
    import -window root "$work/last.png" 2>/dev/null || true
    for f in "$work"/*.out "$work"/tmp/*.out "$work"/*.log "$work"/*.png; do
      [ -e "$f" ] && cp "$f" "$DESKTOP_LOGS/$desktop.$(basename "$f")"
    done
  fi
  exit "$outcome"
fi
# A row whose shell gave up on a command (an expansion that failed) ends here, all the same.
[ "${1:-}" = --row ] && exit 3

# ---------------------------------------------------------------------------------------
# The table: every desktop side by side.
# ---------------------------------------------------------------------------------------
build=$1 probe=$2
shift 2
wanted=("$@")
# shellcheck source=../lib/scratch.sh
. "$here/../lib/scratch.sh"
chmod 755 "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
chmod -R a+rX "$work/prefix"
started=$(date +%s)
names=()
for row in "${desktops[@]}"; do
  name=$(field "$row" 1)
  [ ${#wanted[@]} -gt 0 ] && [[ " ${wanted[*]} " != *" $name "* ]] && continue
  names+=("$name")
  timeout -s TERM 900 "$0" --row "$name" "$work/prefix" "$probe" "$work/$name.results" >"$work/$name.log" 2>&1 &
  pids+=($!)
done
wait "${pids[@]}" 2>/dev/null || true
pids=()

failed=0 xfailed=() xpassed=()
printf '%-13s' desktop
for c in "${checks[@]}"; do printf ' %-11s' "$(field "$c" 2)"; done
echo
for name in "${names[@]}"; do
  printf '%-13s' "$name"
  for c in "${checks[@]}"; do
    check=$(field "$c" 1)
    line=$(grep "^$check " "$work/$name.results" 2>/dev/null | head -n 1 || true)
    state=$(field "${line:-x missing}" 2)
    known=false
    [[ " ${expected[*]/%/;} " == *" $name $check;"* ]] && known=true
    case $state:$known in
      ok:false | -:*) cell=$state ;;
      missing:*) cell=FAIL failed=$((failed + 1)) ;;
      ok:true) cell=XPASS xpassed+=("$name $check: ${line#* * }") ;;
      *:true) cell=xfail xfailed+=("$name $check: ${line#* * }") ;;
      *) cell=FAIL failed=$((failed + 1)) ;;
    esac
    printf ' %-11s' "$cell"
  done
  echo
done
echo "figures: the whole table in $(($(date +%s) - started)) s"
for c in "${checks[@]}"; do awk '{ printf "  %s:", $2; for (i = 3; i <= NF; i++) printf " %s", $i; print "" }' <<<"$c"; done
for name in "${names[@]}"; do
  if grep -q ' FAIL ' "$work/$name.results" 2>/dev/null || [ ! -s "$work/$name.results" ]; then
    echo "--- $name"
    grep ' FAIL ' "$work/$name.results" 2>/dev/null || true
    tail -n 15 "$work/$name.log"
  fi
done
for x in "${xfailed[@]}"; do echo "EXPECTED FAILURE (a known fault of this desktop): $x"; done
for x in "${xpassed[@]}"; do echo "XPASS (listed as a known fault, now holds: take it off the list): $x"; done
[ -n "${DESKTOP_LOGS:-}" ] && cp "$work"/*.results "$work"/*.log "$DESKTOP_LOGS"/ 2>/dev/null
echo "$failed failed"
[ "$failed" -eq 0 ]
