# SPDX-License-Identifier: MIT
# Sourced by a test script: a scratch folder ($work) and the processes the test starts
# (append their ids to $pids). Both go when the script ends, however it ends: the
# processes last started first (a client before its server), and whatever has not gone
# after 2 s is killed, so that the clean-up itself can never block.
work=$(mktemp -d)
pids=()
cleanup() {
  local i _ alive
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for _ in $(seq 40); do
    alive=0
    for i in "${pids[@]}"; do kill -0 "$i" 2>/dev/null && alive=1; done
    [ "$alive" -eq 0 ] && break
    sleep 0.05
  done
  for i in "${pids[@]}"; do kill -KILL "$i" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
