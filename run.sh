#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the program and starts it with the arguments given.
# It builds in a folder of its own, build-run/, without the tests: a plain build/ of the
# developer's keeps its own settings, tests included.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh run
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-run --target talvor-launch -j"$(nproc)"
exec build-run/talvor-launch "$@"
