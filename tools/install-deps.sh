#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages a task needs, only those that are missing.
#   tools/install-deps.sh run     what building and running the program needs
#   tools/install-deps.sh test    that, and what every test and benchmark needs
set -euo pipefail

# qt6-wayland: the native window on a Wayland desktop (without it Qt goes through Xwayland);
# libwayland-dev: the program checks a compositor itself before it hands it to Qt, and
# asks it who draws title bars in the protocols of wayland-protocols; libfontconfig-dev:
# the program gives fontconfig a configuration of its own.
run_packages=(cmake g++ make qt6-base-dev qt6-wayland libgl-dev libxcb1-dev libwayland-dev wayland-protocols
  libfontconfig-dev fonts-liberation fonts-dejavu-core)
test_packages=(libgtest-dev libbenchmark-dev libx11-dev xvfb xauth openbox xdotool x11-utils x11-xserver-utils
  imagemagick desktop-file-utils appstream appstream-compose dpkg-dev lintian man-db clang-format shellcheck git
  weston dbus-daemon at-spi2-core python3-pyatspi
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  xfwm4 kwin-x11 kwin-style-breeze mutter metacity icewm fluxbox sway kwin-wayland cage xwayland wmctrl)

case "${1:-run}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
