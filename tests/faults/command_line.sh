#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# GNU's two options as a user types them, where no display could ever be had: an empty
# environment, a platform Qt does not know, limits the program refuses to start under.
# Each answer comes on standard output, nothing on standard error, status 0, and nothing
# of the start happens (no runtime folder made, no line of Qt's); any other argument is
# ignored, so the program starts and tells that there is no display. The start refuses
# fewer than 7 descriptors; the row's 5 leave UndefinedBehaviorSanitizer the pipe it
# checks memory with (with 4 it reports a valid object as having none).
#   command_line.sh PROGRAM VERSION [sanitized]
# A sanitizer's shadow memory needs terabytes of address space: with "sanitized" the row
# that limits it is left out.
set -euo pipefail
bin=$1
version=$2
sanitized=${3:-}
name=$(basename "$bin")
# shellcheck source=../lib/scratch.sh
. "$(dirname "$0")/../lib/scratch.sh"
mkdir "$work/home"

usage_first="Usage: $name [--help | --version]"
# arguments | limit | environment (env arguments, after -i) | outcome
#   outcome: version   the one line "NAME VERSION"
#            usage     the usage: its first line, and both options on lines of their own
#            runs      no answer: the program starts, and ends with one line of its own
#                      that there is no display, status 1
cases=(
  "--version|||version"
  "--help|||usage"
  "--help --version|||usage"
  "a-file --version|||version"
  "--version|ulimit -v 100000||version"
  "--help|ulimit -n 5||usage"
  "--version||QT_QPA_PLATFORM=nonsense QT_DEBUG_PLUGINS=1 QT_FATAL_WARNINGS=1|version"
  "--help||DISPLAY=:0.99 WAYLAND_DISPLAY=/nowhere XDG_RUNTIME_DIR=/nowhere|usage"
  "--hepl|||runs"
  "-- --version|||runs"
)

i=0
for row in "${cases[@]}"; do
  IFS='|' read -r arguments limit environment outcome <<<"$row"
  i=$((i + 1))
  what="'$name $arguments'${limit:+ under $limit}${environment:+ with $environment}"
  if [ -n "$sanitized" ] && [[ $limit == "ulimit -v"* ]]; then
    echo "left out under a sanitizer: $what"
    continue
  fi
  read -ra args <<<"$arguments"
  read -ra words <<<"$environment"
  out="$work/case$i.out" err="$work/case$i.err"
  # Nothing from this shell's environment but HOME, where a start would make its runtime
  # folder; the sanitizers' settings pass through.
  (
    # Only the standard three are open, whatever this shell inherited, so that a limit on
    # descriptors means the same everywhere.
    for fd in /proc/"$BASHPID"/fd/*; do
      fd=${fd##*/}
      [ "$fd" -le 2 ] || eval "exec $fd>&-" 2>/dev/null || true
    done
    [ -z "$limit" ] || eval "$limit"
    exec env -i HOME="$work/home" ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} \
      ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} "${words[@]}" "$bin" "${args[@]}"
  ) >"$out" 2>"$err" &
  app=$!
  pids+=("$app")
  await_end "$app" 30
  case $outcome in
    version | usage)
      check "$what: status 0 (was $status)" [ "$status" = 0 ]
      check "$what: nothing on standard error ($(head -c 300 "$err" | tr '\n' '|'))" [ ! -s "$err" ]
      check "$what: no runtime folder made ($(find "$work/home" -mindepth 1 | head -n 3 | xargs))" \
        [ -z "$(find "$work/home" -mindepth 1)" ]
      ;;
  esac
  case $outcome in
    version) check "$what: one line, '$name $version' ($(head -c 300 "$out" | tr '\n' '|'))" \
      [ "$(cat "$out")" = "$name $version" ] ;;
    usage)
      check "$what: the usage's first line is '$usage_first' ($(head -n 1 "$out"))" \
        [ "$(head -n 1 "$out")" = "$usage_first" ]
      check "$what: it names --help and --version" \
        bash -c "grep -q '^  --help ' '$out' && grep -q '^  --version ' '$out'"
      ;;
    runs)
      check "$what: status 1 (was $status)" [ "$status" = 1 ]
      check "$what: nothing on standard output ($(head -c 300 "$out" | tr '\n' '|'))" [ ! -s "$out" ]
      check "$what: one line on standard error, that there is no display ($(head -c 300 "$err" | tr '\n' '|'))" \
        bash -c "[ \$(wc -l <'$err') -eq 1 ] && grep -q '^$name: .*no display' '$err'"
      ;;
  esac
done

echo "$failures failed"
[ "$failures" -eq 0 ]
