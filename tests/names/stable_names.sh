#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every test case reads the same in every listing, on either screen density, and every
# parameterised case is named in words: never by its index alone, never by a dump of its
# parameter's bytes.
#   stable_names.sh TEST_BINARY...
set -euo pipefail
# shellcheck source=../lib/checks.sh
. "$(dirname "$0")/../lib/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for binary in "$@"; do
  name=$(basename "$binary")
  timeout 60 "$binary" --gtest_list_tests >"$work/$name.1" 2>/dev/null
  timeout 60 "$binary" --gtest_list_tests >"$work/$name.2" 2>/dev/null
  QT_SCALE_FACTOR=2 timeout 60 "$binary" --gtest_list_tests >"$work/$name.3" 2>/dev/null
  check "$name: the same names in two listings" cmp -s "$work/$name.1" "$work/$name.2"
  check "$name: the same names on a screen of twice the density" cmp -s "$work/$name.1" "$work/$name.3"
  # Case lines are indented; a parameterised one ends its name with /SUFFIX.
  raw=$(grep -E '^  [^ ]+/[0-9]+( |$)|byte object' "$work/$name.1" || true)
  check "$name: every parameterised case named in words${raw:+ (not: $(head -n 3 <<<"$raw" | tr -s ' '))}" \
    [ -z "$raw" ]
done
echo "$failures failed"
[ "$failures" -eq 0 ]
