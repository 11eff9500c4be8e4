#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, checks the code's format, every source's licence line and
# every shell script (shellcheck), builds everything and runs every test; then builds the
# unit and scenario tests and the program with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them. TALVOR_WERROR=1 makes any compiler warning
# fail the build (CI sets it).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
jobs=$(nproc)
werror=-DTALVOR_WERROR=$([ "${TALVOR_WERROR:-0}" = 1 ] && echo ON || echo OFF)

tools/check-format.sh
tools/check-licence.sh
tools/check-shell.sh

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVOR_TOOLS=ON -DTALVOR_BENCH=ON "$werror" >/dev/null
cmake --build build-test -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs"

# The sanitizer build has no tools or benchmarks: its default target is the program and
# the test programs, what its tests run.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTALVOR_SANITIZE=ON -DTALVOR_TOOLS=OFF -DTALVOR_BENCH=OFF "$werror" >/dev/null
cmake --build build-asan -j"$jobs"
# No suppressions: these runs are clean, leaks included.
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Every test but those labelled "installed" (the installed program and its package): the
# built program's own fault tests run here too, and so does any test added later.
ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE '^installed$'
