# SPDX-License-Identifier: MIT
# Sourced by a test script: a scratch folder ($work) and the processes the test starts
# (append their ids to $pids). Both go when the script ends, however it ends.
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
