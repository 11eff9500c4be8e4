# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by a test script: a scratch folder ($work), the processes the test starts
# (append their ids to $pids) and the files outside it that the test holds (append their
# paths to $locks: a display's lock). All go when the script ends, however it ends: the
# processes last started first (a client before its server), and whatever has not gone
# after 2 s is killed, so that the clean-up itself can never block.
# shellcheck source=checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
work=$(mktemp -d)
pids=()
locks=()
all_gone() {
  local pid
  for pid in "${pids[@]}"; do ! kill -0 "$pid" 2>/dev/null || return 1; done
}
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  within 2 all_gone || true
  for i in "${pids[@]}"; do kill -KILL "$i" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -f "${locks[@]}"
  rm -rf "$work"
}
trap cleanup EXIT
