#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where XDG_RUNTIME_DIR names no private folder of the user's own (a root shell, ssh, su),
# one table row each. The program either makes a whole run, from Launch! to Alt+X on Exit,
# that ends with status 0 and prints nothing, or, where no private folder of the user's
# own can be had, ends by itself with one line that names the cause and status 1. Either
# way nothing is made or changed where it is not the user's: not in the temporary folder
# (where Qt would make a runtime folder of its own), not in the filesystem's root, not in
# the folder named, not through a link, nothing of another user's (mode, owner, what a
# folder holds). Where permissions decide, the program runs as nobody: root passes every
# permission check.
#   runtime_folder.sh PROGRAM X11PROBE [ROW]    every row, or the one of that key
set -euo pipefail
bin=$1
probe=$2
only=${3:-}
name=$(basename "$bin")
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"
isolate_session
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FATAL_WARNINGS XDG_SESSION_TYPE
probe() { ASAN_OPTIONS=detect_leaks=0 "$probe" "$@"; }

start_x runtime
chmod 755 "$work" # nobody reaches the rows' folders
root=
[ "$(id -u)" != 0 ] || root=yes
# Another user's private folder (as root: nobody's); without root, one that is root's.
others=$work/others
mkdir -m 700 "$others"
if [ -n "$root" ]; then chown 65534:65534 "$others"; else others=/root; fi
mkdir -m 755 "$work/open"

# key | name | who runs the program (me: the test's user; root; nobody) | how it ends
#   run   a whole run, silent, with status 0
#   line  status 1 and one line, the program's, matching the last column
cases=(
  "unset|no XDG_RUNTIME_DIR|me|run|"
  "others|XDG_RUNTIME_DIR owned by another user|me|run|"
  "open|XDG_RUNTIME_DIR of mode 755|me|run|"
  "gone|XDG_RUNTIME_DIR that does not exist|me|run|"
  "xdg_link|XDG_RUNTIME_DIR a link to the user's own private folder|nobody|run|"
  "link_open|~/.cache/talvor-launch-runtime a link to a folder of mode 755|nobody|line|no private runtime folder.*/\.cache/talvor-launch-runtime is a symbolic link"
  "link_shared|~/.cache/talvor-launch-runtime a link to a shared folder of mode 1777|root|line|no private runtime folder.*/\.cache/talvor-launch-runtime is a symbolic link"
  "cache_link|~/.cache a link to a folder of the user's|nobody|line|no private runtime folder.*/\.cache is a symbolic link"
  "blocked|no private folder to be had, and TMPDIR naming nothing|root|line|no private runtime folder.*/\.cache is not a folder"
  "su_home|root with another user's HOME and XDG_RUNTIME_DIR (su without -)|root|run|"
)

# arrange KEY WHO: the row's folders in $work/row-KEY, the home and temporary folder WHO's.
# Sets `runtime` (XDG_RUNTIME_DIR; empty: unset), `home`, `tmp` (TMPDIR), `watched` (what
# must be left as it was), `roothome` (root's home in the row's own mounts) and `taken`
# (the folder the program must take for its own, where the row says which).
arrange() {
  local key=$1 who=$2 d=$work/row-$1
  mkdir -m 755 "$d"
  home=$d/home tmp=$d/tmp roothome=$d/roothome runtime='' watched=() taken=''
  mkdir -m 755 "$home"
  mkdir -m 700 "$tmp" "$roothome"
  [ -z "$root" ] || taken=$home/.cache/talvor-launch-runtime
  case $key in
    others) runtime=$others watched=("$others") ;;
    open) runtime=$work/open watched=("$work/open") ;;
    gone) runtime=$d/gone watched=("$d/gone") ;;
    xdg_link)
      mkdir -m 700 "$d/private"
      : >"$d/private/kept"
      ln -s private "$d/link"
      runtime=$d/link watched=("$d/link" "$d/private")
      ;;
    link_open | link_shared)
      mkdir -p "$home/.cache" "$d/target"
      chmod "$([ "$key" = link_open ] && echo 755 || echo 1777)" "$d/target"
      : >"$d/target/kept"
      ln -s ../../target "$home/.cache/talvor-launch-runtime"
      watched=("$d/target" "$home/.cache/talvor-launch-runtime")
      ;;
    cache_link)
      mkdir -m 755 "$d/elsewhere"
      : >"$d/elsewhere/kept"
      ln -s ../elsewhere "$home/.cache"
      watched=("$d/elsewhere" "$home/.cache")
      ;;
    blocked)
      : >"$home/.cache"
      tmp=$d/none
      # Qt's last resort is a folder in TMPDIR; with TMPDIR naming nothing, in the root.
      watched=("/runtime-$(id -un)" "$tmp")
      ;;
    su_home)
      # Another user's (nobody's) home, with a runtime folder that is a link to a folder
      # of theirs, and their own runtime folder: su without - leaves both.
      mkdir -p "$home/.cache" "$d/theirs" "$d/their-runtime"
      chmod 755 "$d/theirs"
      chmod 700 "$d/their-runtime"
      : >"$d/theirs/kept"
      ln -s ../../theirs "$home/.cache/talvor-launch-runtime"
      chown -R -h 65534:65534 "$home" "$d/theirs" "$d/their-runtime"
      runtime=$d/their-runtime watched=("$home" "$d/theirs" "$d/their-runtime")
      taken=$roothome/.cache/talvor-launch-runtime
      ;;
  esac
  [ "$who" != nobody ] || chown -R -h 65534:65534 "$d"
}

# What each watched thing is, without following a link: every entry under it with its
# type, mode, owner and group, a file's size and a link's target; "absent" when it is not.
state_of() {
  local path
  for path in "$@"; do
    echo "$path:"
    if [ -e "$path" ] || [ -L "$path" ]; then
      { find "$path" \( -type f -printf '%P %y %m %u %g %s\n' \) -o -printf '%P %y %m %u %g %l\n' 2>/dev/null || true; } | sort
    else
      echo absent
    fi
  done
}

# start WHO ENV...: the program in the background, as WHO, with ENV; sets `app`. As root
# it gets mounts of its own, where /run/user holds no one's folder and root's home is the
# row's: what it finds there is the row's alone, and nothing of the machine's is touched.
start() {
  local who=$1 as=()
  shift
  [ "$who" != nobody ] || as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if [ -n "$root" ]; then
    # shellcheck disable=SC2016 # expanded by that shell
    unshare --mount --propagation private sh -c 'mount --bind "$0" /root &&
      { [ ! -d /run/user ] || mount -t tmpfs -o mode=755 none /run/user; } && exec "$@"' \
      "$roothome" "${as[@]}" env "$@" "$bin" >"$out" 2>&1 &
  else
    env "$@" "$bin" >"$out" 2>&1 &
  fi
  app=$!
  pids+=("$app")
}

# whole_run WHAT: from the splash through Launch! and Exit to Alt+X, status 0 and silent.
whole_run() {
  local what=$1 splash launch
  splash=$(visible_window "$app" 60)
  check "$what: the splash shows" [ -n "$splash" ]
  if [ -n "$splash" ]; then
    # Return once Launch! holds the focus, which it shows with its black ring: a key
    # pressed before (a slow start, the sanitizers) goes nowhere.
    timeout 30 xdotool windowactivate --sync "$splash" 2>/dev/null || true
    check "$what: Launch! takes the focus within 30 s" \
      bash -c "ASAN_OPTIONS=detect_leaks=0 '$probe' pixel $splash 330 208 000000 30000 >/dev/null"
    xdotool key Return
    launch=$(probe window Form1 30000 || true)
    check "$what: Form1 opens after Return" [ -n "$launch" ]
    if [ -n "$launch" ]; then
      check "$what: Exit shows" bash -c "ASAN_OPTIONS=detect_leaks=0 '$probe' pixel $launch 354 418 ffe0c0 120000 >/dev/null"
      timeout 30 xdotool windowactivate --sync "$launch" key alt+x 2>/dev/null || true
    fi
  fi
  await_end "$app" 30
  check "$what: Alt+X ends it with status 0 (was $status)" [ "$status" = 0 ]
  check "$what: nothing printed ($(head -c 300 "$out" | tr '\n' '|'))" [ ! -s "$out" ]
}

ran=0
for row in "${cases[@]}"; do
  IFS='|' read -r key what who ends pattern <<<"$row"
  [ -z "$only" ] || [ "$key" = "$only" ] || continue
  ran=$((ran + 1))
  if [ "$who" != me ] && [ -z "$root" ]; then
    check "$what: the test runs as root, to run the program as $who" false
    continue
  fi
  arrange "$key" "$who"
  before=$(state_of "${watched[@]}")
  out="$work/$key.out"
  runtime_env=(-u XDG_RUNTIME_DIR)
  [ -z "$runtime" ] || runtime_env=(XDG_RUNTIME_DIR="$runtime")
  start "$who" "${runtime_env[@]}" HOME="$home" TMPDIR="$tmp"
  case $ends in
    run) whole_run "$what" ;;
    line) check_ends_with_one_line "$what" "$app" "$out" "$name" "$pattern" ;;
  esac
  made=$(find "$tmp" -mindepth 1 -maxdepth 1 -printf '%f ' 2>/dev/null || true)
  check "$what: nothing made in the temporary folder ($made)" [ -z "$made" ]
  after=$(state_of "${watched[@]}")
  check "$what: what is not the user's own is left as it was ($(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | head -c 300 | tr '\n' '|'))" \
    [ "$before" = "$after" ]
  if [ -n "$taken" ] && [ "$ends" = run ]; then
    runner=$(id -un)
    [ "$who" != nobody ] || runner=nobody
    check "$what: the program took a private folder of its runner's own ($(stat -c '%F %a %U' "$taken" 2>&1))" \
      [ "$(stat -c '%F %a %U' "$taken" 2>/dev/null)" = "directory 700 $runner" ]
  fi
done

stop_x
check "a row was run (${only:-all})" [ "$ran" -gt 0 ]
echo "$failures failed"
[ "$failures" -eq 0 ]
