#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails, naming the files, when a tracked C++, CMake or shell source does not open with
# the licence line (after the #! line of a script).
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
while read -r file; do
  first=$(head -n 1 "$file")
  case $first in '#!'*) first=$(sed -n 2p "$file") ;; esac
  case $file in
    *.cpp | *.h) want='// SPDX-License-Identifier: MIT' ;;
    *) want='# SPDX-License-Identifier: MIT' ;;
  esac
  [ "$first" = "$want" ] || missing+=("$file")
done < <(git ls-files '*.cpp' '*.h' '*CMakeLists.txt' '*.cmake' '*.sh' '.ci/run')
if [ ${#missing[@]} -ne 0 ]; then
  printf 'no licence line: %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "licence: every source opens with its SPDX line"
