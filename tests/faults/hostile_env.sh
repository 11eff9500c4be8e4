#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program started in hostile environments, one table row each: a variable (or a limit)
# and what must come of it. Either the splash shows at its normal size (and SIGTERM still
# ends the program), or the program ends by itself with status 1 and one line that starts
# with its name and names the cause.
#   hostile_env.sh PROGRAM [sanitized]
# A sanitizer's shadow memory needs terabytes of address space: with "sanitized" the rows
# that limit it are left out.
set -euo pipefail
bin=$1
sanitized=${2:-}
name=$(basename "$bin")
# shellcheck source=../lib/x_test.sh
. "$(dirname "$0")/../lib/x_test.sh"

start_x hostile
mkdir -m 700 "$work/runtime"
mkdir "$work/home"  # where the program keeps a runtime folder of its own, when it needs one
# A font configuration that is valid but names no fonts at all.
cat >"$work/no-fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig></fontconfig>
CONF
dead_display  # no server is behind it, and none can come while this test runs

# name | limit | environment (env arguments) | outcome | pattern the first line matches
#   outcome: window       the splash shows, whatever is printed
#            window+line  the splash shows and the first line is the program's, matching
#            same         the splash shows, nothing is printed, and it looks as it does
#                         in a run without any of these rows' settings: real text
#            ends         status 1 within 60 s and one line, the program's, matching
cases=(
  "unknown platform||QT_QPA_PLATFORM=nonsense|ends|\"nonsense\".*available.*xcb"
  "no display, no Wayland display, no platform named||-u DISPLAY -u WAYLAND_DISPLAY|ends|is DISPLAY set\\?"
  "a display with no server behind it||DISPLAY=$dead|ends|$dead"
  "a Wayland display with no compositor||QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=talvor-none|ends|no Wayland compositor at .*talvor-none"
  "negative scale factor||QT_SCALE_FACTOR=-1|window+line|QT_SCALE_FACTOR"
  "zero scale factor||QT_SCALE_FACTOR=0|window+line|QT_SCALE_FACTOR"
  "scale factor that is no number||QT_SCALE_FACTOR=abc|window+line|QT_SCALE_FACTOR"
  "scale factor too large to draw||QT_SCALE_FACTOR=1000|window+line|QT_SCALE_FACTOR"
  "screen scale factor below zero||QT_SCREEN_SCALE_FACTORS=-2|window+line|QT_SCREEN_SCALE_FACTORS"
  "fatal warnings, and a warning at start-up||QT_FATAL_WARNINGS=1 QT_STYLE_OVERRIDE=nonsense|ends|style override 'nonsense'.*fatal under QT_FATAL_WARNINGS"
  "fatal warnings, and no warning||QT_FATAL_WARNINGS=1|window|"
  "too few file descriptors|ulimit -n 4||ends|file descriptors"
  "barely enough file descriptors for the event loop|ulimit -n 7||ends|file descriptors"
  "no fonts||FONTCONFIG_FILE=$work/no-fonts.conf|window+line|[Ff]ont.*(Tahoma|Times New Roman|MS Sans Serif)"
  "no runtime directory||-u XDG_RUNTIME_DIR HOME=$work/home|window|"
  "a runtime directory that does not exist||XDG_RUNTIME_DIR=$work/gone HOME=$work/home|window|"
  "an address-space limit of 100000 KB|ulimit -v 100000||ends|only 100000 KB of address space.*ulimit -v"
  "an address-space limit of 120000 KB|ulimit -v 120000||ends|only 120000 KB of address space.*ulimit -v"
  "an address-space limit of 140000 KB|ulimit -v 140000||ends|only 140000 KB of address space.*ulimit -v"
  "an address-space limit of 160000 KB|ulimit -v 160000||ends|only 160000 KB of address space.*ulimit -v"
  "an address-space limit of 179999 KB|ulimit -v 179999||ends|only 179999 KB of address space.*ulimit -v"
  "an address-space limit of 180000 KB|ulimit -v 180000||same|"
  "an address-space limit of 200000 KB|ulimit -v 200000||same|"
  "a soft address-space limit of 100000 KB under no hard one|ulimit -S -v 100000||same|"
  "no fonts, under an address-space limit the run stays far below|ulimit -v 200000|FONTCONFIG_FILE=$work/no-fonts.conf|window+line|fonts missing.*(Tahoma|Times New Roman|MS Sans Serif)"
)

# shot WINDOW FILE: the window's pixels as ImageMagick reads them off the screen.
shot() { timeout 30 import -window "$1" "$2" 2>/dev/null; }
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

# The splash of a plain run, once it has stopped changing: what "same" rows must show.
"$bin" >"$work/plain.out" 2>&1 &
app=$!
pids+=("$app")
win=$(visible_window "$app" 60)
check "a plain run: the splash shows" [ -n "$win" ]
# still: the splash looks as it did at the last look.
still() {
  shot "$win" "$work/plain.next.png" || return 1
  same_picture "$work/plain.png" "$work/plain.next.png" && return 0
  mv "$work/plain.next.png" "$work/plain.png"
  return 1
}
if [ -n "$win" ]; then
  shot "$win" "$work/plain.png" || true
  check "a plain run: the splash stops changing within 30 s" within 30 still
fi
kill -TERM "$app" 2>/dev/null || true
await_end "$app" 30

i=0
for row in "${cases[@]}"; do
  IFS='|' read -r what limit environment outcome pattern <<<"$row"
  i=$((i + 1))
  if [ -n "$sanitized" ] && [[ $limit == "ulimit "*"-v "* ]]; then
    echo "left out under a sanitizer: $what"
    continue
  fi
  out="$work/case$i.out"
  # Every case starts from the same clean environment on this test's own screen, then
  # unsets (-u NAME) and sets (NAME=VALUE) what its row says.
  # No session bus: none is started for the program (dbus-launch), and a sanitizer build's
  # forked starter cannot hang behind it.
  unset_args=() set_args=("DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus") runtime=("XDG_RUNTIME_DIR=$work/runtime")
  for v in QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FATAL_WARNINGS \
    QT_FATAL_CRITICALS FONTCONFIG_FILE; do unset_args+=(-u "$v"); done
  read -ra words <<<"$environment"
  for ((w = 0; w < ${#words[@]}; w++)); do
    if [ "${words[w]}" = -u ]; then
      w=$((w + 1))
      unset_args+=(-u "${words[w]}")
      [ "${words[w]}" != XDG_RUNTIME_DIR ] || runtime=()
    else
      set_args+=("${words[w]}")
    fi
  done
  (
    # Only the standard three are open, whatever this shell inherited, so that a limit on
    # descriptors means the same everywhere.
    for fd in /proc/"$BASHPID"/fd/*; do
      fd=${fd##*/}
      [ "$fd" -le 2 ] || eval "exec $fd>&-" 2>/dev/null || true
    done
    [ -z "$limit" ] || eval "$limit" 2>/dev/null
    exec env "${unset_args[@]}" "${runtime[@]}" "${set_args[@]}" "$bin"
  ) >"$out" 2>&1 &
  app=$!
  pids+=("$app")
  case $outcome in
    ends) check_ends_with_one_line "$what" "$app" "$out" "$name" "$pattern" ;;
    window | window+line | same)
      win=$(visible_window "$app" 60)
      check "$what: the splash shows ($(head -c 300 "$out" | tr '\n' '|'))" [ -n "$win" ]
      if [ -n "$win" ]; then
        size="$(win_field "$win" Width)x$(win_field "$win" Height)"
        check "$what: at its normal size, 429x255 (is $size)" [ "$size" = 429x255 ]
      fi
      first=$(head -n 1 "$out")
      if [ "$outcome" = window+line ]; then
        check "$what: the first line is the program's and matches /$pattern/ ($first)" \
          from_program "$first" "$name" "$pattern"
      fi
      if [ "$outcome" = same ] && [ -n "$win" ]; then
        looks_plain() { shot "$win" "$work/case$i.png" && same_picture "$work/plain.png" "$work/case$i.png"; }
        check "$what: nothing printed ($(head -c 300 "$out" | tr '\n' '|'))" [ ! -s "$out" ]
        check "$what: the splash looks as in a plain run within 30 s" within 30 looks_plain
      fi
      kill -TERM "$app" 2>/dev/null || true
      await_end "$app" 30
      check "$what: SIGTERM ends it (status $status)" [ "$status" = 143 ]
      ;;
  esac
done

stop_x
echo "$failures failed"
[ "$failures" -eq 0 ]
