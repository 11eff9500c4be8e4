#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails, with shellcheck's findings, when a tracked shell script (a .sh file, or one that
# starts with a sh or bash #! line) has any; .shellcheckrc says how the scripts are read.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts=()
while read -r file; do
  case $file in
    *.sh) scripts+=("$file") ;;
    *) head -n 1 "$file" | grep -Eq '^#!(/usr)?/bin/(env )?(ba)?sh( |$)' && scripts+=("$file") ;;
  esac
done < <(git ls-files)
shellcheck "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts without a finding"
