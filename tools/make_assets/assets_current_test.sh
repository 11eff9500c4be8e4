#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The committed pictures in assets/ are what make_assets draws from assets/src today: it
# draws them into a copy of assets/ and must find nothing to rewrite.
#   assets_current_test.sh MAKE_ASSETS REPO_DIR
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 MAKE_ASSETS REPO_DIR" >&2
  exit 2
fi
make_assets=$1
repo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$repo/assets" "$work/assets"
"$make_assets" "$repo/assets/src" "$work/assets" >"$work/out"
sed 's/^/    /' "$work/out"
if grep -q '^wrote ' "$work/out"; then
  echo "FAILED: these committed pictures differ from their sources; run the regenerate-assets target and commit them:"
  sed -n "s|^wrote $work/assets/|    assets/|p" "$work/out"
  exit 1
fi
echo "every committed picture is what its source draws"
