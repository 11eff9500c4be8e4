#!/usr/bin/env bash
# The Debian package: build it from a configured build directory, read its control fields
# and its file list, unpack it, validate what it installs and start the unpacked program.
#   package_test.sh BUILD_DIR
# The package and CPack's staging go to a scratch directory, so the build directory only
# gets what any install step leaves there (install_manifest.txt).
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)

for tool in cpack dpkg dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli readelf od; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAILED: $tool is missing (tools/install-deps.sh test installs it)"
    exit 1
  fi
done
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
[ -d "$source_dir" ] || { echo "FAILED: no source directory in $build/CMakeCache.txt"; exit 1; }

work=$(mktemp -d)
app=""
cleanup() {
  if [ -n "$app" ]; then  # still running after a failed check: make sure it goes
    kill -KILL "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../lib/checks.sh
. "$(dirname "$0")/../lib/checks.sh"
show() { sed 's/^/    /' "$@"; }  # indented copy of a tool's output

# What the package must hold, below /usr, and what it must say about itself.
expected_files=(
  usr/bin/talvor-launch
  usr/share/applications/talvor-launch.desktop
  usr/share/metainfo/talvor-launch.metainfo.xml
  usr/share/icons/hicolor/16x16/apps/talvor-launch.png
  usr/share/icons/hicolor/32x32/apps/talvor-launch.png
  usr/share/icons/hicolor/48x48/apps/talvor-launch.png
)
expected_package=talvor-launch
expected_version=1.00
expected_arch=$(dpkg --print-architecture)

# --- Build ---------------------------------------------------------------------------
# CPack first brings the build up to date (its preinstall step), then stages and packs.
echo "building the package from $build"
if ! (cd "$build" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out") \
  >"$work/cpack.log" 2>&1; then
  show "$work/cpack.log"
  echo "FAILED: cpack"
  exit 1
fi
debs=("$work"/out/*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  show "$work/cpack.log"
  echo "FAILED: cpack made ${#debs[@]} packages: ${debs[*]}"
  exit 1
fi
deb=${debs[0]}
check "one package, named $(basename "$deb")" \
  [ "$(basename "$deb")" = "${expected_package}_${expected_version}_${expected_arch}.deb" ]

# --- Control fields --------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
echo "control fields:"
dpkg-deb -f "$deb" | show
check "Package is $expected_package (is '$(field Package)')" [ "$(field Package)" = "$expected_package" ]
check "Version is $expected_version (is '$(field Version)')" [ "$(field Version)" = "$expected_version" ]
check "Architecture is $expected_arch (is '$(field Architecture)')" \
  [ "$(field Architecture)" = "$expected_arch" ]
for f in Maintainer Section Description; do
  check "$f is set" [ -n "$(field "$f")" ]
done
# The long description is there too, not just the summary line.
check "Description has a long part ($(field Description | tail -n +2 | wc -l) lines)" \
  [ "$(field Description | tail -n +2 | wc -l)" -ge 1 ]
# Names of the packages in Depends, one a line, without versions or alternatives' bars.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//' | sed '/^$/d')
for dep in libqt6widgets6 fonts-liberation; do
  check "Depends has $dep" grep -qx "$dep" <<<"$depends"
done
# The release the metadata announces is the package's version.
release=$(sed -n 's/.*<release [^>]*version="\([^"]*\)".*/\1/p' "$source_dir/assets/talvor-launch.metainfo.xml" | head -n 1)
check "metainfo release $release is the package version" [ "$release" = "$(field Version)" ]

# --- File list -------------------------------------------------------------------------
dpkg-deb -c "$deb" >"$work/contents"
echo "contents:"
show "$work/contents"
# Paths without "./", directories with their trailing slash.
awk '{print $6}' "$work/contents" | sed 's|^\./||; /^$/d' | sort >"$work/listed"
{
  for f in "${expected_files[@]}"; do
    echo "$f"
    d=$(dirname "$f")
    while [ "$d" != "." ]; do echo "$d/"; d=$(dirname "$d"); done
  done
} | sort -u >"$work/wanted"
if diff "$work/wanted" "$work/listed" >"$work/contents.diff"; then
  check "exactly the expected files and their directories" true
else
  show "$work/contents.diff"
  check "exactly the expected files and their directories (diff: < missing, > extra)" false
fi
# Owners and modes as a Debian package has them.
check "everything is owned by root/root" \
  bash -c "awk '\$2 != \"root/root\"' '$work/contents' | grep -q . && exit 1 || exit 0"
mode_of() { awk -v p="./$1" '$6 == p {print $1}' "$work/contents"; }
check "the program is -rwxr-xr-x ($(mode_of usr/bin/talvor-launch))" \
  [ "$(mode_of usr/bin/talvor-launch)" = "-rwxr-xr-x" ]
for f in "${expected_files[@]:1}"; do
  check "$f is -rw-r--r-- ($(mode_of "$f"))" [ "$(mode_of "$f")" = "-rw-r--r--" ]
done
check "directories are drwxr-xr-x" \
  bash -c "awk '\$1 ~ /^d/ && \$1 != \"drwxr-xr-x\"' '$work/contents' | grep -q . && exit 1 || exit 0"

# --- Unpacked ------------------------------------------------------------------------
root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop="$root/usr/share/applications/talvor-launch.desktop"
metainfo="$root/usr/share/metainfo/talvor-launch.metainfo.xml"
bin="$root/usr/bin/talvor-launch"

for f in "${expected_files[@]:1}"; do
  src=$source_dir/assets/${f##*/}
  case $f in */hicolor/*) size=${f#*/hicolor/}; src=$source_dir/assets/hicolor/${size%%x*}/${f##*/} ;; esac
  check "$f is a copy of ${src#"$source_dir"/}" cmp -s "$src" "$root/$f"
done

# The entry starts the packaged program and names the packaged icons.
entry_key() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
exec_name=$(entry_key Exec | awk '{print $1}')
icon_name=$(entry_key Icon)
check "the entry's Exec ($exec_name) is the packaged program" \
  [ -n "$exec_name" -a -x "$root/usr/bin/$exec_name" ]
for size in 16 32 48; do
  check "the entry's Icon ($icon_name) has a ${size}x${size} picture" \
    [ -n "$icon_name" -a -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon_name.png" ]
done

# desktop-file-validate says nothing at all about a clean entry, not even a hint.
set +e
desktop-file-validate "$desktop" >"$work/dfv.out" 2>&1
status=$?
set -e
echo "desktop-file-validate (status $status):"
show "$work/dfv.out"
quiet_pass() { [ "$1" -eq 0 ] && [ ! -s "$2" ]; }  # quiet_pass STATUS OUTPUT_FILE
check "desktop-file-validate passes without remarks" quiet_pass "$status" "$work/dfv.out"

# The component id is the program's name, talvor-launch, not a reverse domain name: that
# one warning (cid-desktopapp-is-not-rdns) is lowered to a note; anything else fails.
as_flags=(--no-net --pedantic --override=cid-desktopapp-is-not-rdns=info)
set +e
appstreamcli validate "${as_flags[@]}" "$metainfo" >"$work/as.out" 2>&1
status=$?
set -e
echo "appstreamcli validate (status $status):"
show "$work/as.out"
check "appstreamcli validate passes" [ "$status" -eq 0 ]
# The tree check also finds the desktop entry the metadata launches.
set +e
appstreamcli validate-tree "${as_flags[@]}" "$root" >"$work/astree.out" 2>&1
status=$?
set -e
echo "appstreamcli validate-tree (status $status):"
show "$work/astree.out"
check "appstreamcli validate-tree passes" [ "$status" -eq 0 ]
check "validate-tree read the metainfo" grep -q "talvor-launch.metainfo.xml" "$work/astree.out"

# Icons: PNG signature, then width and height from the IHDR chunk.
png_size() {  # prints WIDTHxHEIGHT or nothing
  local sig
  sig=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
  [ "$sig" = "89504e470d0a1a0a" ] || return 0
  [ "$(od -An -c -j12 -N4 "$1" | tr -d ' \n')" = "IHDR" ] || return 0
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print (($1 * 256 + $2) * 256 + $3) * 256 + $4}')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print (($1 * 256 + $2) * 256 + $3) * 256 + $4}')
  echo "${w}x${h}"
}
for size in 16 32 48; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/talvor-launch.png"
  got=$(png_size "$icon")
  check "icon ${size}x${size} is a ${size}x${size} PNG (is '${got:-not a PNG}')" [ "$got" = "${size}x${size}" ]
done

# The program: stripped, and nothing points it at the build tree.
readelf -S -W "$bin" >"$work/sections"
check "the program is stripped" bash -c "! grep -qE ' \\.(symtab|debug_info) ' '$work/sections'"
readelf -d -W "$bin" >"$work/dynamic"
check "the program has no RPATH/RUNPATH" bash -c "! grep -qE '\\((RPATH|RUNPATH)\\)' '$work/dynamic'"

# --- Running the unpacked program ----------------------------------------------------
mkdir -m 700 "$work/runtime"
# Offscreen it shows the splash and waits for a click; SIGTERM ends it.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" \
  "$bin" >"$work/offscreen.out" 2>&1 &
app=$!
sleep 1
if kill -0 "$app" 2>/dev/null; then
  check "offscreen: still running after 1 s, waiting for the click" true
  kill -TERM "$app"
  ended=false
  for _ in $(seq 50); do
    kill -0 "$app" 2>/dev/null || { ended=true; break; }
    sleep 0.1
  done
  if $ended; then
    set +e
    wait "$app"
    status=$?
    set -e
    app=""
    check "offscreen: SIGTERM ends it (status $status)" true
  else
    check "offscreen: SIGTERM ends it within 5 s" false
  fi
else
  set +e
  wait "$app"
  status=$?
  set -e
  app=""
  show "$work/offscreen.out"
  check "offscreen: still running after 1 s (ended with status $status)" false
fi

# Without any display it says so in one line and ends with status 1.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" \
  timeout 20 "$bin" >"$work/nodisplay.out" 2>&1
status=$?
set -e
check "no display: status 1 (was $status)" [ "$status" -eq 1 ]
one_line() { [ "$(wc -l <"$1")" -eq 1 ] && grep -q '[^[:space:]]' "$1"; }  # one_line FILE
check "no display: one line ($(head -c 120 "$work/nodisplay.out"))" one_line "$work/nodisplay.out"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all package checks passed"
